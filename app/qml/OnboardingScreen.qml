import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The first-run guide: the step list on the left, the current step on the right.
Item {
    id: screen
    objectName: "onboardingScreen"

    required property AppContext app
    readonly property OnboardingModel vm: app.createOnboardingModel(screen)
    readonly property bool wide: [4, 5, 6, 10].indexOf(vm.step) >= 0

    function heading(number) {
        return vm.steps[number - 1].heading
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 280
            color: Theme.sidebar

            Rectangle {
                anchors.right: parent.right
                width: 1
                height: parent.height
                color: Theme.border
            }

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 20
                spacing: 24

                RowLayout {
                    spacing: 12
                    Icon {
                        name: "logo"
                        size: 38
                    }
                    ColumnLayout {
                        spacing: 0
                        TextLabel {
                            text: "Wycenix"
                            font.pixelSize: 18
                            font.weight: Font.DemiBold
                        }
                        TextLabel {
                            text: "Wyceny CNC dla profesjonalistów"
                            color: Theme.textFaint
                            font.pixelSize: 12
                        }
                    }
                }

                OnboardingStepList {
                    Layout.fillWidth: true
                    steps: screen.vm.steps
                }

                Item { Layout.fillHeight: true }
            }
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: Math.max(height, pages.implicitHeight + 96)
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Rectangle {
                id: panel
                x: (scroller.width - width) / 2
                y: Math.max(40, (scroller.contentHeight - height) / 2)
                width: Math.min(screen.wide ? 940 : 660, scroller.width - 64)
                height: pages.implicitHeight + 72
                radius: Theme.radius + 4
                color: Theme.surface
                border.color: Theme.border

                Loader {
                    id: pages
                    x: 36
                    y: 36
                    width: parent.width - 72
                    sourceComponent: [page1, page2, page3, page4, page5, page6, page7, page8, page9, page10][screen.vm.step - 1]

                    // 1 Witaj
                    Component {
                        id: page1
                        OnboardingStep {
                            width: pages.width
                            heading: screen.heading(1)
                            showBack: false
                            forwardText: "Zaczynamy →"
                            onForward: screen.vm.next()
                            TextLabel {
                                Layout.fillWidth: true
                                text: "Skonfigurujemy aplikację w kilku krokach. Zajmie to mniej niż 5 minut."
                                color: Theme.textMuted
                                font.pixelSize: 15
                                wrapMode: Text.Wrap
                            }
                        }
                    }

                    // 2 Lokalizacja
                    Component {
                        id: page2
                        OnboardingStep {
                            width: pages.width
                            heading: screen.heading(2)
                            forwardText: screen.vm.existingSettings ? "Dalej (pomiń konfigurację) →" : "Dalej →"
                            forwardEnabled: screen.vm.workspacePath.trim() !== ""
                            onBack: screen.vm.back()
                            onForward: screen.vm.next()
                            TextLabel {
                                Layout.fillWidth: true
                                text: "Wskaż folder na dysku sieciowym lub serwerze. Tam będą zapisywane wszystkie wyceny, oferty i rysunki — dostępne dla całego zespołu."
                                color: Theme.textMuted
                                wrapMode: Text.Wrap
                            }
                            Rectangle {
                                Layout.fillWidth: true
                                implicitHeight: 48
                                radius: 8
                                color: Theme.surfaceAlt
                                border.color: Theme.border
                                RowLayout {
                                    anchors.fill: parent
                                    anchors.leftMargin: 14
                                    anchors.rightMargin: 14
                                    spacing: 10
                                    Text {
                                        text: "📁"
                                        textFormat: Text.PlainText
                                        font.pixelSize: 16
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
                                onClicked: screen.vm.pickWorkspace()
                            }
                            TextLabel {
                                visible: screen.vm.existingSettings
                                Layout.fillWidth: true
                                text: "✅ Wykryto istniejące ustawienia w tym folderze. Dane firmy, operacje i preferencje zostaną przejęte — pominiesz kolejne kroki."
                                color: Theme.accentText
                                wrapMode: Text.Wrap
                            }
                            TextLabel {
                                visible: screen.vm.workspacePath.trim() === ""
                                text: "Wskaż folder, aby przejść dalej."
                                color: Theme.warnText
                            }
                            Hint {
                                Layout.fillWidth: true
                                text: "Możesz zmienić lokalizację później w Ustawieniach."
                            }
                        }
                    }

                    // 3 Firma
                    Component {
                        id: page3
                        OnboardingStep {
                            width: pages.width
                            heading: screen.heading(3)
                            forwardEnabled: (screen.vm.company.name || "").trim() !== ""
                            onBack: screen.vm.back()
                            onForward: screen.vm.next()
                            TextLabel {
                                Layout.fillWidth: true
                                text: "Pojawią się na wydrukach ofert i faktur."
                                color: Theme.textMuted
                                wrapMode: Text.Wrap
                            }
                            RowLayout {
                                spacing: 16
                                LogoBox {
                                    implicitWidth: 88
                                    implicitHeight: 88
                                    source: screen.vm.logoDataUrl
                                    emptyText: "Brak logo"
                                }
                                ColumnLayout {
                                    spacing: 8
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
                                        text: "PNG/SVG, maks. 1,5 MB"
                                    }
                                }
                            }
                            GridLayout {
                                Layout.fillWidth: true
                                columns: 2
                                columnSpacing: 14
                                rowSpacing: 12
                                FormField {
                                    Layout.fillWidth: true
                                    Layout.columnSpan: 2
                                    label: "Nazwa firmy"
                                    required: true
                                    placeholder: "np. Precyzja CNC Sp. z o.o."
                                    value: screen.vm.company.name
                                    onEdited: text => screen.vm.setCompanyField("name", text)
                                }
                                FormField {
                                    Layout.fillWidth: true
                                    label: "NIP"
                                    placeholder: "1234567890"
                                    value: screen.vm.company.nip
                                    onEdited: text => screen.vm.setCompanyField("nip", text)
                                }
                                FormField {
                                    Layout.fillWidth: true
                                    label: "Telefon"
                                    placeholder: "+48 123 456 789"
                                    value: screen.vm.company.phone
                                    onEdited: text => screen.vm.setCompanyField("phone", text)
                                }
                                FormField {
                                    Layout.fillWidth: true
                                    Layout.columnSpan: 2
                                    label: "Adres"
                                    placeholder: "ul. Przemysłowa 12"
                                    value: screen.vm.company.address
                                    onEdited: text => screen.vm.setCompanyField("address", text)
                                }
                                FormField {
                                    Layout.fillWidth: true
                                    label: "Kod pocztowy"
                                    placeholder: "00-000"
                                    value: screen.vm.company.postalCode
                                    onEdited: text => screen.vm.setCompanyField("postalCode", text)
                                }
                                FormField {
                                    Layout.fillWidth: true
                                    label: "Miasto"
                                    placeholder: "Kraków"
                                    value: screen.vm.company.city
                                    onEdited: text => screen.vm.setCompanyField("city", text)
                                }
                                FormField {
                                    Layout.fillWidth: true
                                    label: "E-mail kontaktowy"
                                    placeholder: "biuro@precyzja-cnc.pl"
                                    value: screen.vm.company.email
                                    field.inputMethodHints: Qt.ImhEmailCharactersOnly
                                    onEdited: text => screen.vm.setCompanyField("email", text)
                                }
                                FormField {
                                    Layout.fillWidth: true
                                    label: "Numer konta bankowego"
                                    placeholder: "PL 00 0000 0000 0000 0000 0000 0000"
                                    value: screen.vm.company.bankAccount
                                    onEdited: text => screen.vm.setCompanyField("bankAccount", text)
                                }
                            }
                            Hint {
                                Layout.fillWidth: true
                                text: "Możesz uzupełnić lub zmienić te dane później w Ustawieniach."
                            }
                        }
                    }

                    // 4 Materiały
                    Component {
                        id: page4
                        OnboardingStep {
                            width: pages.width
                            heading: screen.heading(4)
                            onBack: screen.vm.back()
                            onForward: screen.vm.next()
                            TextLabel {
                                Layout.fillWidth: true
                                text: "Ceny i gęstości materiałów używane do wyliczania masy i kosztu surowca w wycenach."
                                color: Theme.textMuted
                                wrapMode: Text.Wrap
                            }
                            RecordTable {
                                Layout.fillWidth: true
                                rows: screen.vm.materials
                                columns: [{ field: "name", title: "Nazwa", kind: "text", width: 0 },
                                          { field: "pricePerKg", title: "PLN/kg", kind: "number", width: 120 },
                                          { field: "density", title: "Gęstość (g/cm³)", kind: "number", width: 140 }]
                                onEdited: (id, field, text) => screen.vm.setEntryField("materials", id, field, text)
                                onRemoveRequested: id => screen.vm.removeEntry("materials", id)
                            }
                            AppButton {
                                text: "+ Dodaj materiał"
                                onClicked: screen.vm.addEntry("materials")
                            }
                            Hint {
                                Layout.fillWidth: true
                                text: "Możesz edytować materiały w dowolnym momencie w Ustawieniach."
                            }
                        }
                    }

                    // 5 Operacje
                    Component {
                        id: page5
                        OnboardingStep {
                            width: pages.width
                            heading: screen.heading(5)
                            onBack: screen.vm.back()
                            onForward: screen.vm.next()
                            TextLabel {
                                Layout.fillWidth: true
                                text: "Określ stawki godzinowe dla każdej operacji. Będą używane przy kalkulacji kosztów wycen."
                                color: Theme.textMuted
                                wrapMode: Text.Wrap
                            }
                            RecordTable {
                                Layout.fillWidth: true
                                rows: screen.vm.operations
                                columns: [{ field: "name", title: "Nazwa", kind: "text", width: 0 },
                                          { field: "programmingRate", title: "Progr. (PLN/h)", kind: "number", width: 130 },
                                          { field: "setupRate", title: "Ustaw. (PLN/h)", kind: "number", width: 130 },
                                          { field: "millRate", title: "Obróbka (PLN/h)", kind: "number", width: 130 }]
                                onEdited: (id, field, text) => screen.vm.setEntryField("operations", id, field, text)
                                onRemoveRequested: id => screen.vm.removeEntry("operations", id)
                            }
                            AppButton {
                                text: "+ Dodaj operację"
                                onClicked: screen.vm.addEntry("operations")
                            }
                            Hint {
                                Layout.fillWidth: true
                                text: "Możesz edytować operacje w dowolnym momencie w Ustawieniach."
                            }
                        }
                    }

                    // 6 Usługi zewnętrzne
                    Component {
                        id: page6
                        OnboardingStep {
                            width: pages.width
                            heading: screen.heading(6)
                            onBack: screen.vm.back()
                            onForward: screen.vm.next()
                            TextLabel {
                                Layout.fillWidth: true
                                text: "Podwykonawstwo, obróbka cieplna, powłoki — dowolne usługi zlecane na zewnątrz z ceną jednostkową."
                                color: Theme.textMuted
                                wrapMode: Text.Wrap
                            }
                            RecordTable {
                                Layout.fillWidth: true
                                rows: screen.vm.services
                                emptyText: "Brak usług — możesz dodać je teraz lub później w Ustawieniach."
                                columns: [{ field: "name", title: "Nazwa", kind: "text", width: 0 },
                                          { field: "ratePerUnit", title: "Stawka", kind: "number", width: 120 },
                                          { field: "unit", title: "Jednostka", kind: "text", width: 110 }]
                                onEdited: (id, field, text) => screen.vm.setEntryField("externalServices", id, field, text)
                                onRemoveRequested: id => screen.vm.removeEntry("externalServices", id)
                            }
                            AppButton {
                                text: "+ Dodaj usługę"
                                onClicked: screen.vm.addEntry("externalServices")
                            }
                            Hint {
                                Layout.fillWidth: true
                                text: "Możesz edytować usługi w dowolnym momencie w Ustawieniach."
                            }
                        }
                    }

                    // 7 Preferencje
                    Component {
                        id: page7
                        OnboardingStep {
                            width: pages.width
                            heading: screen.heading(7)
                            onBack: screen.vm.back()
                            onForward: screen.vm.next()
                            TextLabel {
                                Layout.fillWidth: true
                                text: "Domyślne ustawienia kalkulacji i wyglądu aplikacji."
                                color: Theme.textMuted
                                wrapMode: Text.Wrap
                            }
                            GridLayout {
                                columns: 2
                                columnSpacing: 18
                                rowSpacing: 14
                                TextLabel {
                                    text: "Motyw"
                                    color: Theme.textMuted
                                }
                                ChoiceRow {
                                    options: [{ value: "dark", label: "🌙 Ciemny" }, { value: "light", label: "☀️ Jasny" }]
                                    current: screen.vm.theme
                                    onChosen: value => screen.vm.setTheme(value)
                                }
                                TextLabel {
                                    text: "Waluta domyślna"
                                    color: Theme.textMuted
                                }
                                ChoiceRow {
                                    options: [{ value: "PLN", label: "PLN" }, { value: "EUR", label: "EUR" },
                                              { value: "USD", label: "USD" }, { value: "GBP", label: "GBP" }]
                                    current: screen.vm.currency
                                    onChosen: value => screen.vm.setCurrency(value)
                                }
                                TextLabel {
                                    text: "Domyślna marża (%)"
                                    color: Theme.textMuted
                                }
                                SpinBox {
                                    from: 0
                                    to: 100
                                    stepSize: 1
                                    editable: true
                                    value: Math.round(screen.vm.marginPct)
                                    onValueModified: screen.vm.setMarginPct(String(value))
                                }
                            }
                            Hint {
                                Layout.fillWidth: true
                                text: "Wszystkie ustawienia możesz zmienić w dowolnym momencie."
                            }
                        }
                    }

                    // 8 Handlowiec
                    Component {
                        id: page8
                        OnboardingStep {
                            width: pages.width
                            heading: screen.heading(8)
                            onBack: screen.vm.back()
                            onForward: screen.vm.next()
                            TextLabel {
                                Layout.fillWidth: true
                                text: screen.vm.existingSettings
                                      ? "Wskaż kto będzie korzystać z aplikacji na tym komputerze. Imię pojawi się na wycenach jako osoba przygotowująca."
                                      : "Wpisz imię i nazwisko pierwszego handlowca. Będzie widoczne na wycenach jako osoba przygotowująca."
                                color: Theme.textMuted
                                wrapMode: Text.Wrap
                            }
                            FormField {
                                Layout.fillWidth: true
                                label: "Imię i nazwisko"
                                placeholder: "np. Jan Kowalski"
                                value: screen.vm.userName
                                onEdited: text => screen.vm.setUserName(text)
                                onAccepted: screen.vm.next()
                            }
                            Hint {
                                Layout.fillWidth: true
                                text: "Więcej użytkowników dodasz w Ustawieniach → Zespół."
                            }
                        }
                    }

                    // 9 Integracja AI
                    Component {
                        id: page9
                        OnboardingStep {
                            width: pages.width
                            heading: screen.heading(9)
                            forwardText: screen.vm.apiKey.trim() !== "" ? "Dalej →" : "Pomiń →"
                            onBack: screen.vm.back()
                            onForward: screen.vm.next()
                            TrustedMarkup {
                                Layout.fillWidth: true
                                app: screen.app
                                font.pixelSize: 14
                                text: "Analiza rysunków przez AI korzysta z usługi OpenRouter. Załóż darmowe konto na "
                                      + "<a href=\"https://openrouter.ai\">openrouter.ai</a>, wygeneruj klucz w sekcji "
                                      + "„API Keys” i wklej go poniżej. Klucz jest przechowywany wyłącznie lokalnie, na tym "
                                      + "komputerze."
                            }
                            TextLabel {
                                Layout.fillWidth: true
                                text: "Korzystanie z AI jest płatne według rzeczywistego zużycia — rozliczenie następuje bezpośrednio na koncie OpenRouter (zakładka „Credits”)."
                                color: Theme.textMuted
                                wrapMode: Text.Wrap
                            }
                            FormField {
                                Layout.fillWidth: true
                                label: "Klucz API OpenRouter"
                                placeholder: "sk-or-v1-…"
                                echoMode: TextInput.Password
                                field.inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                                value: screen.vm.apiKey
                                onEdited: text => screen.vm.setApiKey(text)
                                onAccepted: screen.vm.next()
                            }
                            Hint {
                                Layout.fillWidth: true
                                text: "Możesz pominąć ten krok i wkleić klucz później w Ustawieniach → Integracja AI."
                            }
                        }
                    }

                    // 10 Klienci
                    Component {
                        id: page10
                        OnboardingStep {
                            width: pages.width
                            heading: screen.heading(10)
                            forwardText: screen.vm.busy ? "Zapisuję…" : "Gotowe — wejdź do aplikacji →"
                            forwardEnabled: !screen.vm.busy
                            onBack: screen.vm.back()
                            onForward: screen.vm.finish()
                            TextLabel {
                                Layout.fillWidth: true
                                text: "Dodaj firmy, dla których wystawiasz oferty. Lista startuje pusta — żadnych przykładowych wpisów, dodajesz tylko swoich własnych klientów."
                                color: Theme.textMuted
                                wrapMode: Text.Wrap
                            }
                            RecordTable {
                                Layout.fillWidth: true
                                rows: screen.vm.clients
                                emptyText: "Brak klientów — możesz dodać ich teraz albo później w zakładce Klienci."
                                columns: [{ field: "company", title: "Firma", kind: "text", width: 0, placeholder: "Nazwa firmy" },
                                          { field: "nip", title: "NIP", kind: "text", width: 120 },
                                          { field: "city", title: "Miasto", kind: "text", width: 120 },
                                          { field: "contactName", title: "Kontakt", kind: "text", width: 140 },
                                          { field: "email", title: "E-mail", kind: "text", width: 170 }]
                                onEdited: (id, field, text) => screen.vm.setEntryField("clients", id, field, text)
                                onRemoveRequested: id => screen.vm.removeEntry("clients", id)
                            }
                            AppButton {
                                text: "+ Dodaj klienta"
                                onClicked: screen.vm.addEntry("clients")
                            }
                            Hint {
                                Layout.fillWidth: true
                                text: "Więcej danych (adres, warunki płatności, notatki) uzupełnisz później w zakładce Klienci."
                            }
                        }
                    }
                }
            }
        }
    }
}
