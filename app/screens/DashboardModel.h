#pragma once

#include "RecordListModel.h"
#include "ScreenModel.h"
#include "wycenix/domain/Client.h"
#include "wycenix/domain/OfferSummary.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <functional>
#include <vector>

namespace wycenix {

// Today in Polish long form with the weekday: "poniedziałek, 15 grudnia 2025".
QString polishLongDate(std::int64_t nowMs);

// The dashboard's figures and lists, recomputed whenever the offers are given anew. The lists hold
// what is shown (10 needing attention, the 8 recent, 6 awaiting a decision); their rows' roles:
// id, number, title, client, value (formatted), status, statusLabel, validUntil (formatted),
// urgent (3 days left or fewer, overdue included), overdue, warn (not overdue, 3 days or fewer).
// The base is named in full so that the QML type registration finds it.
class DashboardModel : public wycenix::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DashboardModel is created by the application context")
    Q_PROPERTY(QString today READ today NOTIFY changed)
    Q_PROPERTY(bool hasOffers READ hasOffers NOTIFY changed)
    // The offers are still being read: the screen says so instead of "Brak ofert".
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The offers could not be read: the screen says so instead of "Brak ofert".
    Q_PROPERTY(bool unread READ unread NOTIFY changed)
    // Three maps: label, tip, value (formatted), sub ("N oferta"/"N ofert"), won.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(QString attentionTitle READ attentionTitle NOTIFY changed)
    Q_PROPERTY(RecordListModel* attention READ attention CONSTANT)
    Q_PROPERTY(RecordListModel* recent READ recent CONSTANT)
    Q_PROPERTY(RecordListModel* awaiting READ awaiting CONSTANT)

public:
    explicit DashboardModel(std::function<std::int64_t()> nowMs, QObject* parent = nullptr);

    // Amounts show in `baseCurrency`, the currency every stored amount is in.
    void setOffers(const std::vector<OfferSummary>& offers, const std::vector<Client>& clients,
                   const std::string& baseCurrency);

    // The day the figures were counted for.
    QString today() const { return m_today; }
    // True once the clock has passed into another day than the figures were counted for: overdue
    // and expiring offers are counted from today, so a dashboard left open overnight recounts.
    bool dayHasTurned() const;
    bool hasOffers() const { return m_hasOffers; }
    bool loading() const { return m_loading; }
    bool unread() const { return m_unread; }
    // Where the offer store's read stands: running, or ended without a list (`unread`).
    void setReading(bool loading, bool unread);
    QVariantList tiles() const { return m_tiles; }
    QString attentionTitle() const { return m_attentionTitle; }
    RecordListModel* attention() { return &m_attention; }
    RecordListModel* recent() { return &m_recent; }
    RecordListModel* awaiting() { return &m_awaiting; }

signals:
    void changed();

private:
    std::function<std::int64_t()> m_nowMs;
    QString m_today;
    bool m_hasOffers = false;
    bool m_loading = false;
    bool m_unread = false;
    QVariantList m_tiles;
    QString m_attentionTitle;
    RecordListModel m_attention;
    RecordListModel m_recent;
    RecordListModel m_awaiting;
};

} // namespace wycenix
