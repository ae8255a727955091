#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace wycenix {

// A store's read of its documents on a worker thread, answered on the store's own thread, so the
// window keeps drawing while a large workspace is read and parsed. Only the latest read counts:
// starting another or `drop` makes the answer of a running one be thrown away (a workspace that
// is no longer current). `settle` waits for the running read and applies it at once, for the
// store's operations that need the whole list (numbering, saving into it). Reads still running
// when the owner goes are waited for, since they use the owner's door to the core.
template <typename Loaded> class BackgroundLoad {
public:
    using Apply = std::function<void(Loaded)>;

    // `runningChanged` is called whenever `running` changes.
    BackgroundLoad(QObject& owner, std::function<void()> runningChanged)
        : m_owner(owner), m_runningChanged(std::move(runningChanged))
    {}
    ~BackgroundLoad() { m_workers.waitForDone(); }
    BackgroundLoad(const BackgroundLoad&) = delete;
    BackgroundLoad& operator=(const BackgroundLoad&) = delete;

    bool running() const { return m_pending.has_value(); }

    // Runs `read` on a worker; `apply` gets its result on the owner's thread unless the read was
    // dropped, replaced or settled first.
    void start(std::function<Loaded()> read, Apply apply)
    {
        const bool wasRunning = running();
        const std::uint64_t generation = ++m_generation;
        auto promise = std::make_shared<std::promise<Loaded>>();
        m_pending = Pending{generation, promise->get_future(), std::move(apply)};
        m_workers.start([this, generation, promise, read = std::move(read)] {
            Loaded loaded = read();
            // Posted before the result is handed over: once the owner has waited for the result
            // no worker touches it again, and an owner gone takes its posted calls with it.
            QMetaObject::invokeMethod(
                &m_owner, [this, generation] { finish(generation); }, Qt::QueuedConnection);
            promise->set_value(std::move(loaded));
        });
        if (!wasRunning)
            m_runningChanged();
    }

    // Waits for the running read, if any, and applies its result now.
    void settle()
    {
        if (m_pending)
            finish(m_pending->generation);
    }

    // The running read's answer will be thrown away.
    void drop()
    {
        if (!m_pending)
            return;
        m_pending.reset();
        m_runningChanged();
    }

private:
    struct Pending {
        std::uint64_t generation;
        std::future<Loaded> result;
        Apply apply;
    };

    void finish(std::uint64_t generation)
    {
        if (!m_pending || m_pending->generation != generation)
            return;
        Pending pending = std::move(*m_pending);
        m_pending.reset();
        pending.apply(pending.result.get());
        m_runningChanged();
    }

    QObject& m_owner;
    std::function<void()> m_runningChanged;
    std::uint64_t m_generation = 0;
    std::optional<Pending> m_pending;
    QThreadPool m_workers;
};

} // namespace wycenix
