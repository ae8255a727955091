#pragma once

#include "wycenix/core/Result.h"

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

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
    // The last read applied failed (a share not connected, a listing refused): the list is empty
    // because nothing could be read, not because the workspace holds nothing.
    bool failed() const { return m_failed; }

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

    // What a store gives `load` and `loadInBackground`: its list's workspace and how to read,
    // publish (`take`, an error for a failed read) and clear it.
    struct Store {
        std::function<std::optional<std::string>()> chosenWorkspace;
        std::optional<std::string> listedWorkspace;
        std::function<Loaded(const std::string&)> read; // safe to run on a worker
        std::function<Result<void>(Loaded)> take;
        std::function<void()> forget;     // empties the list: no workspace's
        std::function<void()> markLoaded; // the list is what the workspace holds
    };

    // Reads the chosen workspace now; a read still running is dropped.
    static Result<void> loadNow(BackgroundLoad& reading, const Store& store)
    {
        reading.drop();
        const std::optional<std::string> workspace = store.chosenWorkspace();
        // A list left from another workspace must never be shown or written into this one.
        reading.m_failed = false;
        if (!workspace) {
            store.forget();
            store.markLoaded();
            return {};
        }
        const Result<void> taken = store.take(store.read(*workspace));
        reading.m_failed = !taken;
        return taken;
    }

    // The same read on a worker. A list of another workspace is cleared at once; a read answered
    // for a workspace no longer chosen is thrown away (the read for the new one follows).
    void loadInBackground(Store store, std::function<void(Result<void>)> done)
    {
        const std::optional<std::string> workspace = store.chosenWorkspace();
        if (workspace != store.listedWorkspace) {
            drop();
            m_failed = false;
            store.forget();
        }
        if (!workspace) {
            store.markLoaded();
            if (done)
                done({});
            return;
        }
        start([read = store.read, path = *workspace] { return read(path); },
              [this, store, path = *workspace, done = std::move(done)](Loaded loaded) {
                  if (store.chosenWorkspace() != path)
                      return;
                  const Result<void> taken = store.take(std::move(loaded));
                  m_failed = !taken;
                  if (done)
                      done(taken);
              });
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
    bool m_failed = false;
    QThreadPool m_workers;
};

} // namespace wycenix
