#pragma once

#include <QMetaObject>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <utility>
#include <vector>

namespace wycenix {

// The base of every screen's view model. The model belongs to its screen's item and goes with
// it; the moment navigation replaces the screen, AppContext closes it first (the item itself is
// deleted a moment later): from then on no window drop, store change or late network answer
// reaches it, so nothing meant for the screen that shows can land in one that was left.
class ScreenModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

    bool isOpen() const { return m_open; }

    // Ties `signal` of a sender that outlives the screen (the window's drops, a store, a timer)
    // to a slot of the model, or to a function, for as long as this model is open.
    template <typename Sender, typename Signal, typename Model, typename Answer, typename... Args>
    void follow(const Sender* sender, Signal signal, Answer (Model::*slot)(Args...))
    {
        m_ties.push_back(connect(sender, signal, static_cast<Model*>(this), slot));
    }
    template <typename Sender, typename Signal, typename Function>
    void follow(const Sender* sender, Signal signal, Function&& function)
    {
        m_ties.push_back(connect(sender, signal, this, std::forward<Function>(function)));
    }

    // Writes what the screen still holds unsaved (an open editor, a pending change). False when
    // something could not be written; the user has then been told why.
    virtual bool commitPending() { return true; }

    // Ends every tie made through `follow`; the model answers nothing from outside after it.
    void close();

protected:
    // The screen is being closed: work still running for it (a request in flight) is abandoned.
    virtual void closing() {}

private:
    std::vector<QMetaObject::Connection> m_ties;
    bool m_open = true;
};

} // namespace wycenix
