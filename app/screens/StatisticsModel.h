#pragma once

#include "RecordListModel.h"
#include "ScreenModel.h"
#include "wycenix/domain/SalesStatistics.h"

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <functional>

namespace wycenix {

class OfferStore;
class SettingsStore;

// The statistics screen: the period chosen on it and what `buildSalesStatistics` counts for it,
// recounted whenever the period, the offers or the settings (client names, base currency) change.
// Every list is a `RecordListModel`, so a recount changes the rows that show in place.
//
// The trend is drawn in a frame of 600 × 240 units: its rows carry each bar's place in it (x,
// width, height) besides label, value, text, `showAmount` (crowded charts leave out the amounts
// of empty bars) and `empty`. Ranking rows: id (the label), label, text and `percent` (the bar's
// length). Year chips: id and year. The status arcs start at the top and run clockwise, in
// degrees.
class StatisticsModel : public wycenix::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("StatisticsModel is created by the application context")
    // 0 for every year ("Wszystko"); the month 1 to 12, 0 for the whole year.
    Q_PROPERTY(int year READ year NOTIFY changed)
    Q_PROPERTY(int month READ month NOTIFY changed)
    Q_PROPERTY(RecordListModel* yearChips READ yearChips CONSTANT)
    // 12 rows: id, month (1 to 12), label, hasOffers; none while every year is chosen.
    Q_PROPERTY(RecordListModel* months READ months CONSTANT)
    Q_PROPERTY(bool noOffers READ noOffers NOTIFY changed)
    // The offers are still being read: the screen says so instead of "Brak ofert …".
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // 4 rows: id, label, tip, text, sub, accent.
    Q_PROPERTY(RecordListModel* tiles READ tiles CONSTANT)
    Q_PROPERTY(QString trendTitle READ trendTitle NOTIFY changed)
    Q_PROPERTY(RecordListModel* trend READ trend CONSTANT)
    // More than 15 bars: narrower gaps and smaller labels.
    Q_PROPERTY(bool crowdedTrend READ crowdedTrend NOTIFY changed)
    Q_PROPERTY(int statusTotal READ statusTotal NOTIFY changed)
    // 4 rows: id (the status), label, color, count, startAngle, sweepAngle.
    Q_PROPERTY(RecordListModel* statuses READ statuses CONSTANT)
    Q_PROPERTY(QStringList rankingTitles READ rankingTitles NOTIFY changed)
    Q_PROPERTY(RecordListModel* clientRanking READ clientRanking CONSTANT)
    Q_PROPERTY(RecordListModel* salespersonRanking READ salespersonRanking CONSTANT)
    Q_PROPERTY(RecordListModel* operationRanking READ operationRanking CONSTANT)
    Q_PROPERTY(RecordListModel* materialRanking READ materialRanking CONSTANT)

public:
    // The trend chart's frame and the bar area inside it.
    static constexpr double kChartWidth = 600;
    static constexpr double kChartHeight = 240;
    static constexpr double kChartSide = 40;
    static constexpr double kChartBottom = 34;
    static constexpr double kChartTop = 92;

    StatisticsModel(const OfferStore& offers, const SettingsStore& settings,
                    std::function<std::int64_t()> nowMs, QObject* parent = nullptr);

    // The chips: a year (0 for every year) always with the whole year; a month (0 for the whole year).
    Q_INVOKABLE void selectYear(int year);
    Q_INVOKABLE void selectMonth(int month);
    // Counts anew from the stores; called whenever they change.
    void recount();

    int year() const { return m_period.year.value_or(0); }
    int month() const { return m_period.month.value_or(0); }
    RecordListModel* yearChips() { return &m_yearChips; }
    RecordListModel* months() { return &m_months; }
    bool noOffers() const { return m_noOffers; }
    bool loading() const;
    QString emptyText() const { return m_emptyText; }
    RecordListModel* tiles() { return &m_tiles; }
    QString trendTitle() const { return m_trendTitle; }
    RecordListModel* trend() { return &m_trend; }
    bool crowdedTrend() const { return m_trend.count() > 15; }
    int statusTotal() const { return m_statusTotal; }
    RecordListModel* statuses() { return &m_statuses; }
    QStringList rankingTitles() const { return m_rankingTitles; }
    RecordListModel* clientRanking() { return &m_rankings[0]; }
    RecordListModel* salespersonRanking() { return &m_rankings[1]; }
    RecordListModel* operationRanking() { return &m_rankings[2]; }
    RecordListModel* materialRanking() { return &m_rankings[3]; }

signals:
    void changed();
    void loadingChanged();

private:
    const OfferStore& m_offers;
    const SettingsStore& m_settings;
    std::function<std::int64_t()> m_nowMs;
    StatisticsPeriod m_period;
    RecordListModel m_yearChips;
    RecordListModel m_months;
    bool m_noOffers = true;
    QString m_emptyText;
    RecordListModel m_tiles;
    QString m_trendTitle;
    RecordListModel m_trend;
    int m_statusTotal = 0;
    RecordListModel m_statuses;
    QStringList m_rankingTitles;
    std::array<RecordListModel, 4> m_rankings;
};

} // namespace wycenix
