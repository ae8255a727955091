/*
 * Supplies the starting values of records added by hand, and reads numbers as the user types them.
 */
#include "NewRecords.h"

#include "RecordRows.h"

namespace wycenix {

// Accepts a decimal comma and spaces between thousands: "1 250,50" becomes "1250.50" and gives
// 1250.5. Empty text, letters or a second separator, as in "1.250,50", give 0, so the caller
// cannot tell these from a typed zero.
double numberFromText(const QString& text)
{
    QString number = text.trimmed();
    number.replace(u',', u'.');
    number.remove(QChar(0x00a0));
    number.remove(u' ');
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0;
}

CatalogMaterial newMaterial(const Sources& sources)
{
    CatalogMaterial material;
    material.id = newId(sources);
    material.name = "Nowy materiał";
    material.pricePerKg = 20;
    material.density = 7.8;
    return material;
}

CatalogOperation newOperation(const Sources& sources)
{
    CatalogOperation operation;
    operation.id = newId(sources);
    operation.name = "Nowa operacja";
    operation.programmingRate = 150;
    operation.setupRate = 140;
    operation.millRate = 180;
    return operation;
}

CatalogService newService(const Sources& sources)
{
    CatalogService service;
    service.id = newId(sources);
    service.name = "Nowa usługa";
    service.ratePerUnit = 100;
    service.unit = "szt";
    return service;
}

AppUser newUser(const Sources& sources)
{
    // The values follow the order of AppUser's members: the id first, then the name.
    return AppUser{newId(sources), "Nowy użytkownik"};
}

Client newClient(const Sources& sources)
{
    Client client;
    client.id = newId(sources);
    return client;
}

} // namespace wycenix
