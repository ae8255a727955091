import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The sales results of a chosen period: key figures, the revenue trend, offers by status and the
// rankings of clients, salespeople, operations and materials. It only reads.
ScreenPage {
    id: screen

    required property AppContext app
    readonly property StatisticsModel vm: app.createStatisticsModel(screen)
    // Set from outside (a screenshot of every year): selects "Wszystko".
    property bool allYears: false
    readonly property bool wide: width >= 900

    objectName: "statisticsScreen"
    title: "Statystyki"
    subtitle: "Wyniki handlowe"

    onAllYearsChanged: if (allYears) vm.selectYear(0)

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 10

        Flow {
            Layout.fillWidth: true
            spacing: 6
            TextLabel {
                height: 34
                rightPadding: 4
                verticalAlignment: Text.AlignVCenter
                text: "Rok:"
                color: Theme.textMuted
            }
            ChoiceChip {
                text: "Wszystko"
                selected: screen.vm.year === 0
                onClicked: screen.vm.selectYear(0)
            }
            Repeater {
                model: screen.vm.yearChips
                delegate: ChoiceChip {
                    required property var model
                    text: model.year
                    selected: screen.vm.year === model.year
                    onClicked: screen.vm.selectYear(model.year)
                }
            }
        }

        Flow {
            Layout.fillWidth: true
            visible: screen.vm.year !== 0
            spacing: 6
            TextLabel {
                height: 34
                rightPadding: 4
                verticalAlignment: Text.AlignVCenter
                text: "Miesiąc:"
                color: Theme.textMuted
            }
            ChoiceChip {
                text: "Cały rok"
                selected: screen.vm.month === 0
                onClicked: screen.vm.selectMonth(0)
            }
            Repeater {
                model: screen.vm.months
                delegate: ChoiceChip {
                    required property var model
                    text: model.label
                    selected: screen.vm.month === model.month
                    dimmed: !model.hasOffers
                    tip: model.hasOffers ? "" : "Brak ofert w tym miesiącu"
                    onClicked: screen.vm.selectMonth(model.month)
                }
            }
        }
    }

    EmptyState {
        Layout.fillWidth: true
        visible: screen.vm.noOffers && screen.vm.loading
        text: "Wczytywanie ofert…"
    }

    EmptyState {
        Layout.fillWidth: true
        visible: screen.vm.noOffers && !screen.vm.loading
        mark: "📊"
        text: screen.vm.emptyText
    }

    EmptyState {
        Layout.fillWidth: true
        visible: !screen.vm.noOffers && screen.vm.emptyText !== ""
        mark: "🗓️"
        text: screen.vm.emptyText

        AppButton {
            objectName: "showAllButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 16
            text: "Pokaż wszystko"
            onClicked: screen.vm.selectYear(0)
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: screen.vm.emptyText === ""
        spacing: 16

        GridLayout {
            Layout.fillWidth: true
            columns: screen.wide ? 4 : 2
            columnSpacing: 16
            rowSpacing: 16

            Repeater {
                model: screen.vm.tiles
                delegate: FigureTile {
                    required property var model

                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: model.label
                    tip: model.tip
                    value: model.text
                    sub: model.sub
                    accent: model.accent
                }
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: screen.wide ? 2 : 1
            columnSpacing: 16
            rowSpacing: 16

            Card {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 5
                title: screen.vm.trendTitle

                TrendChart {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.maximumWidth: 900
                    Layout.alignment: Qt.AlignHCenter
                    bars: screen.vm.trend
                    crowded: screen.vm.crowdedTrend
                }
            }

            Card {
                id: statusCard
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 2
                title: "Oferty wg statusu"

                // Centred in the height the row gives the card.
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    implicitWidth: statusLayout.implicitWidth
                    implicitHeight: statusLayout.implicitHeight

                    // The legend beside the ring, or under it in a narrow card.
                    GridLayout {
                        id: statusLayout
                        anchors.centerIn: parent
                        columns: statusCard.width >= 380 ? 2 : 1
                        columnSpacing: 28
                        rowSpacing: 16

                        StatusRing {
                            Layout.alignment: Qt.AlignHCenter
                            size: 156
                            arcs: screen.vm.statuses
                            total: screen.vm.statusTotal
                        }

                        ColumnLayout {
                            spacing: 10
                            Repeater {
                                model: screen.vm.statuses
                                delegate: RowLayout {
                                    id: legendRow
                                    required property var model
                                    spacing: 8
                                    Rectangle {
                                        width: 10
                                        height: 10
                                        radius: 5
                                        color: legendRow.model.color
                                    }
                                    TextLabel {
                                        Layout.fillWidth: true
                                        text: legendRow.model.label
                                        color: Theme.textMuted
                                        font.pixelSize: 13
                                    }
                                    TextLabel {
                                        Layout.leftMargin: 12
                                        text: legendRow.model.count
                                        font.pixelSize: 13
                                        font.weight: Font.DemiBold
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: screen.wide ? 2 : 1
            columnSpacing: 16
            rowSpacing: 16

            RankingCard {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                title: screen.vm.rankingTitles[0] ?? ""
                rows: screen.vm.clientRanking
            }
            RankingCard {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                title: screen.vm.rankingTitles[1] ?? ""
                rows: screen.vm.salespersonRanking
            }
            RankingCard {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                title: screen.vm.rankingTitles[2] ?? ""
                rows: screen.vm.operationRanking
            }
            RankingCard {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                title: screen.vm.rankingTitles[3] ?? ""
                rows: screen.vm.materialRanking
            }
        }
    }
}
