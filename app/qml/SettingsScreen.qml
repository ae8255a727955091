import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

ScreenPage {
    id: screen

    required property AppContext app
    readonly property SettingsModel vm: app.createSettingsModel(screen)

    title: "Ustawienia"
    subtitle: "Konfiguracja aplikacji, dane firmy i biblioteki materiałów."

    RowLayout {
        spacing: 12
        TextLabel {
            text: "Wersja " + screen.app.updates.currentVersion
            color: Theme.textMuted
        }
        AppButton {
            text: screen.app.updates.checking ? "Sprawdzanie…" : "Sprawdź aktualizacje"
            enabled: !screen.app.updates.checking && !screen.app.updates.downloading
            onClicked: screen.app.updates.checkNow()
        }
    }

    Card {
        Layout.fillWidth: true
        title: "Dane firmy"
        note: "— widoczne na ofertach"

        RowLayout {
            Layout.fillWidth: true
            spacing: 24

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 150
                spacing: 10
                LogoBox {
                    source: screen.vm.logoDataUrl
                }
                RowLayout {
                    spacing: 6
                    AppButton {
                        text: screen.vm.logoDataUrl === "" ? "Wgraj logo…" : "Zmień…"
                        onClicked: screen.vm.uploadLogo()
                    }
                    AppButton {
                        visible: screen.vm.logoDataUrl !== ""
                        text: "Usuń"
                        danger: true
                        onClicked: screen.vm.removeLogo()
                    }
                }
                Hint {
                    Layout.preferredWidth: 150
                    Layout.maximumWidth: 150
                    text: "PNG/JPG/SVG, kwadratowe, min. 200×200 px, maks. 1,5 MB."
                }
            }

            GridLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                columns: 3
                columnSpacing: 16
                rowSpacing: 14

                FormField {
                    Layout.fillWidth: true
                    label: "Nazwa"
                    value: screen.vm.company.name
                    onEdited: text => screen.vm.setCompanyField("name", text)
                }
                FormField {
                    Layout.fillWidth: true
                    label: "NIP"
                    value: screen.vm.company.nip
                    onEdited: text => screen.vm.setCompanyField("nip", text)
                }
                FormField {
                    Layout.fillWidth: true
                    label: "Telefon"
                    value: screen.vm.company.phone
                    onEdited: text => screen.vm.setCompanyField("phone", text)
                }
                FormField {
                    Layout.fillWidth: true
                    label: "E-mail"
                    value: screen.vm.company.email
                    field.inputMethodHints: Qt.ImhEmailCharactersOnly
                    onEdited: text => screen.vm.setCompanyField("email", text)
                }
                FormField {
                    Layout.fillWidth: true
                    label: "Adres"
                    value: screen.vm.company.address
                    onEdited: text => screen.vm.setCompanyField("address", text)
                }
                FormField {
                    Layout.fillWidth: true
                    label: "Kod / miasto"
                    value: screen.vm.company.city
                    onEdited: text => screen.vm.setCompanyField("city", text)
                }
                FormField {
                    Layout.fillWidth: true
                    Layout.columnSpan: 2
                    label: "Konto bankowe"
                    value: screen.vm.company.bankAccount
                    onEdited: text => screen.vm.setCompanyField("bankAccount", text)
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 20

        Card {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            title: "Lokalizacja wycen"

            TextLabel {
                Layout.fillWidth: true
                text: "Folder na dysku sieciowym / serwerze — tam zapiszą się wyceny, oferty i rysunki dla całego zespołu."
                color: Theme.textMuted
                wrapMode: Text.Wrap
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 44
                radius: 8
                color: Theme.surfaceAlt
                border.color: Theme.border
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 10
                    Icon {
                        name: "folder"
                        color: screen.vm.workspacePath === "" ? Theme.warn : Theme.accent
                        size: 18
                    }
                    TextLabel {
                        Layout.fillWidth: true
                        text: screen.vm.workspacePath === "" ? "Nie ustawiono" : screen.vm.workspacePath
                        color: screen.vm.workspacePath === "" ? Theme.textFaint : Theme.text
                        elide: Text.ElideMiddle
                    }
                }
            }
            AppButton {
                text: "Wybierz folder…"
                onClicked: screen.vm.chooseWorkspace()
            }
            Item { Layout.fillHeight: true }
        }

        Card {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            title: "Integracja AI"

            TrustedMarkup {
                Layout.fillWidth: true
                app: screen.app
                text: "Do działania potrzebny jest własny klucz API OpenRouter. Załóż darmowe konto na "
                      + "<a href=\"https://openrouter.ai\">openrouter.ai</a>, a następnie w sekcji „API Keys” w panelu "
                      + "konta wygeneruj klucz API i wklej go poniżej. Klucz jest przechowywany wyłącznie lokalnie, "
                      + "na tym komputerze — nikt inny nie ma do niego dostępu. Wykorzystywany jest do wstępnych "
                      + "kalkulacji na podstawie rysunku PDF / modelu STEP (materiał, ilość, sugerowane operacje i "
                      + "usługi zewnętrzne)."
            }
            TrustedMarkup {
                Layout.fillWidth: true
                app: screen.app
                text: "Korzystanie z AI jest płatne według rzeczywistego zużycia (liczby przetworzonych zapytań) — "
                      + "rozliczenie następuje bezpośrednio na koncie OpenRouter, więc trzeba je tam samodzielnie "
                      + "doładować (zakładka „Credits”). Bez środków na koncie analiza się nie wykona."
            }
            FormField {
                Layout.fillWidth: true
                label: "Klucz API OpenRouter"
                value: screen.vm.apiKey
                placeholder: "sk-or-v1-…"
                echoMode: TextInput.Password
                field.inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                onEdited: text => screen.vm.setApiKey(text)
            }
            TextLabel {
                Layout.preferredHeight: 16
                text: screen.app.apiKeys.busy ? "Zapisuję…" : screen.app.apiKeys.message
                color: screen.app.apiKeys.busy ? Theme.textFaint : Theme.accentText
                font.pixelSize: 12
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 20

        Card {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            title: "Domyślne wartości"

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 16
                rowSpacing: 14

                TextLabel {
                    text: "Motyw"
                    color: Theme.textMuted
                }
                ChoiceRow {
                    options: [{ value: "dark", label: "Ciemny" }, { value: "light", label: "Jasny" }]
                    current: screen.vm.theme
                    onChosen: value => screen.vm.setTheme(value)
                }
                TextLabel {
                    text: "Waluta"
                    color: Theme.textMuted
                }
                ChoiceRow {
                    options: [{ value: "PLN", label: "PLN" }, { value: "EUR", label: "EUR" },
                              { value: "USD", label: "USD" }]
                    current: screen.vm.currency
                    onChosen: value => screen.vm.setCurrency(value)
                }
                TextLabel {
                    text: "Marża domyślna %"
                    color: Theme.textMuted
                }
                AppTextField {
                    Layout.preferredWidth: 120
                    number: true
                    value: screen.vm.marginPct
                    onEdited: text => screen.vm.setMarginPct(text)
                }
            }
            Item { Layout.fillHeight: true }
        }

        Card {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            title: "Zespół"
            actions: AppButton {
                compact: true
                text: "+ Dodaj"
                onClicked: screen.vm.addEntry("users")
            }

            RecordTable {
                Layout.fillWidth: true
                rows: screen.vm.users
                emptyText: "Brak użytkowników."
                activeId: screen.vm.activeUserId
                activeTip: "Ustaw jako aktywnego"
                columns: [{ field: "name", title: "Imię i nazwisko", kind: "text", width: 0, required: true },
                          { field: "active", title: "Aktywny", kind: "active", width: 64 }]
                onEdited: (id, field, text) => screen.vm.setEntryField("users", id, field, text)
                onRemoveRequested: id => screen.vm.removeEntry("users", id)
                onActivated: id => screen.vm.setActiveUser(id)
            }
            TextLabel {
                visible: screen.vm.activeUserName !== ""
                text: "Zalogowany: " + screen.vm.activeUserName
                color: Theme.textMuted
                font.pixelSize: 13
            }
            Item { Layout.fillHeight: true }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 20

        Card {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            title: "Materiały"
            note: "PLN/kg"
            actions: AppButton {
                compact: true
                text: "+ Dodaj"
                onClicked: screen.vm.addEntry("materials")
            }
            RecordTable {
                Layout.fillWidth: true
                rows: screen.vm.materials
                columns: [{ field: "name", title: "Nazwa", kind: "text", width: 0, required: true },
                          { field: "pricePerKg", title: "PLN/kg", kind: "number", width: 74, minimum: 0.01 },
                          { field: "density", title: "Gęstość", kind: "number", width: 74, minimum: 0.01 }]
                onEdited: (id, field, text) => screen.vm.setEntryField("materials", id, field, text)
                onRemoveRequested: id => screen.vm.removeEntry("materials", id)
            }
        }

        // Operations above the services: together about as long as the materials beside them,
        // and every catalog wide enough for its longest names.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: 20

            Card {
                Layout.fillWidth: true
                title: "Operacje"
                note: "PLN/h"
                actions: AppButton {
                    compact: true
                    text: "+ Dodaj"
                    onClicked: screen.vm.addEntry("operations")
                }
                RecordTable {
                    Layout.fillWidth: true
                    rows: screen.vm.operations
                    columns: [{ field: "name", title: "Nazwa", kind: "text", width: 0, required: true },
                              { field: "programmingRate", title: "Progr.", kind: "number", width: 74, minimum: 0.01 },
                              { field: "setupRate", title: "Ustaw.", kind: "number", width: 74, minimum: 0.01 },
                              { field: "millRate", title: "Obróbka", kind: "number", width: 74, minimum: 0.01 }]
                    onEdited: (id, field, text) => screen.vm.setEntryField("operations", id, field, text)
                    onRemoveRequested: id => screen.vm.removeEntry("operations", id)
                }
            }

            Card {
                Layout.fillWidth: true
                title: "Usługi zewnętrzne"
                actions: AppButton {
                    compact: true
                    text: "+ Dodaj"
                    onClicked: screen.vm.addEntry("externalServices")
                }
                RecordTable {
                    Layout.fillWidth: true
                    rows: screen.vm.services
                    columns: [{ field: "name", title: "Nazwa", kind: "text", width: 0, required: true },
                              { field: "ratePerUnit", title: "Cena", kind: "number", width: 74, minimum: 0.01 },
                              { field: "unit", title: "J.m.", kind: "text", width: 54, required: true }]
                    onEdited: (id, field, text) => screen.vm.setEntryField("externalServices", id, field, text)
                    onRemoveRequested: id => screen.vm.removeEntry("externalServices", id)
                }
            }
        }
    }
}
