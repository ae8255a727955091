/*
 * Supplies the built-in lists of materials, operations and external services, plus a lookup of a
 * material's density by name. Each list is built on the first call of its function and kept until
 * the program ends, so callers share one read-only copy and may hold on to the reference. The
 * density lookup walks the same material list, so an entry added there is found without further
 * changes.
 */
#include "wycenix/domain/DefaultCatalogs.h"

namespace wycenix {

// Callers get the entries in the order written here. To change the list for one user, copy the
// vector first, as the shared one is const.
const std::vector<CatalogMaterial>& defaultMaterials()
{
    // Entries are filled by position, so their order must match the members of CatalogMaterial.
    // The last number is the density, in g/cm³ as the usual 2.7 for aluminium and 7.85 for steel
    // show; the cost model's division by 1000 to get kilograms relies on that unit.
    static const std::vector<CatalogMaterial> materials = {
        {"m1", "Aluminium 1050", 15, 2.7},
        {"m2", "Aluminium 2007", 20, 2.8},
        {"m3", "Aluminium 2017A", 22, 2.79},
        {"m4", "Aluminium 5083", 19, 2.66},
        {"m5", "Aluminium 6060", 16, 2.7},
        {"m6", "Aluminium 6061", 18, 2.7},
        {"m7", "Aluminium 6082", 19, 2.7},
        {"m8", "Aluminium 7075", 36, 2.81},
        {"m9", "Stal S235JR", 7, 7.85},
        {"m10", "Stal S355J2", 8, 7.85},
        {"m11", "Stal C45", 9, 7.85},
        {"m12", "Stal 42CrMo4", 14, 7.85},
        {"m13", "Stal nierdzewna 304 (1.4301)", 28, 8},
        {"m14", "Stal nierdzewna 316 (1.4401)", 35, 8},
        {"m15", "Stal nierdzewna 316L (1.4404)", 38, 8},
        {"m16", "Stal nierdzewna 420 (1.4021)", 30, 7.7},
        {"m17", "Stal narzędziowa 1.2379 (X153CrMoV12)", 45, 7.7},
        {"m18", "Stal narzędziowa 1.2842 (90MnCrV8)", 35, 7.85},
        {"m19", "Stal narzędziowa 1.2312 (P20)", 30, 7.85},
        {"m20", "Miedź C110 (Cu-ETP)", 55, 8.9},
        {"m21", "Mosiądz CuZn39Pb3 (MO58)", 30, 8.47},
        {"m22", "Mosiądz CuZn37", 32, 8.4},
        {"m23", "Brąz CuSn8", 45, 8.8},
        {"m24", "Tytan Grade 2", 180, 4.51},
        {"m25", "Tytan Grade 5 (Ti6Al4V)", 220, 4.43},
        {"m26", "POM (Delrin)", 18, 1.41},
        {"m27", "PA6", 16, 1.14},
        {"m28", "PA6 GF30", 20, 1.35},
        {"m29", "PTFE (teflon)", 45, 2.16},
        {"m30", "PMMA (pleksi)", 14, 1.18},
        {"m31", "PVC twarde", 10, 1.4},
        {"m32", "PEEK", 350, 1.32},
        {"m33", "PE-HD", 8, 0.95},
        {"m34", "PC (poliwęglan)", 15, 1.2},
    };
    return materials;
}

// Works like defaultMaterials: one shared list, set up once even if several threads make the first
// call together.
const std::vector<CatalogOperation>& defaultOperations()
{
    // The three numbers are told apart by position alone, so swapping two of them compiles without
    // complaint and changes the figures.
    static const std::vector<CatalogOperation> operations = {
        {"op1", "Frezowanie 3-osiowe", 150, 140, 180},
        {"op2", "Frezowanie 5-osiowe", 220, 200, 280},
        {"op3", "Toczenie CNC", 120, 120, 150},
        {"op4", "Toczenie-frezowanie", 180, 170, 220},
        {"op5", "Wiercenie / gwintowanie", 90, 90, 110},
        {"op6", "Szlifowanie płaskie", 100, 110, 160},
        {"op7", "Szlifowanie cylindryczne", 110, 120, 170},
        {"op8", "Wycinanie laserowe", 80, 70, 140},
        {"op9", "Cięcie waterjet", 80, 80, 150},
        {"op10", "Elektrodrążenie wgłębne (EDM)", 130, 150, 200},
        {"op11", "Elektrodrążenie drutowe (WEDM)", 130, 140, 190},
        {"op12", "Grawerowanie CNC", 70, 60, 100},
        {"op13", "Cięcie plazmowe", 70, 70, 130},
    };
    return operations;
}

// The returned reference stays valid for the rest of the run, as with the other two lists.
const std::vector<CatalogService>& defaultExternalServices()
{
    // The unit at the end differs between entries: "szt" (pieces) for svc1 to svc18 and "h" for
    // svc19, so the number before it can't be read as a price per piece throughout.
    static const std::vector<CatalogService> services = {
        {"svc1", "Hartowanie", 15, "szt"},
        {"svc2", "Odpuszczanie", 10, "szt"},
        {"svc3", "Nawęglanie", 20, "szt"},
        {"svc4", "Azotowanie", 25, "szt"},
        {"svc5", "Wyżarzanie", 8, "szt"},
        {"svc6", "Anodowanie", 12, "szt"},
        {"svc7", "Anodowanie twarde", 20, "szt"},
        {"svc8", "Cynkowanie galwaniczne", 10, "szt"},
        {"svc9", "Cynkowanie ogniowe", 15, "szt"},
        {"svc10", "Niklowanie chemiczne", 18, "szt"},
        {"svc11", "Chromowanie", 22, "szt"},
        {"svc12", "Oksydowanie (czernienie)", 10, "szt"},
        {"svc13", "Pasywacja", 8, "szt"},
        {"svc14", "Malowanie proszkowe", 25, "szt"},
        {"svc15", "Malowanie natryskowe (lakierowanie)", 20, "szt"},
        {"svc16", "Śrutowanie / piaskowanie", 10, "szt"},
        {"svc17", "Polerowanie mechaniczne", 15, "szt"},
        {"svc18", "Grawerowanie laserowe (znakowanie)", 5, "szt"},
        {"svc19", "Kontrola na WMP", 50, "h"},
    };
    return services;
}

// The name must match exactly, including case and Polish letters: "Stal C45" gives 7.85, while
// "stal c45" gives nullopt. The first match would win if a name appeared twice.
std::optional<double> defaultMaterialDensity(std::string_view name)
{
    for (const CatalogMaterial& material : defaultMaterials()) {
        if (material.name == name)
            return material.density;
    }
    return std::nullopt;
}

} // namespace wycenix
