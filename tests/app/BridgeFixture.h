#pragma once

#include "platform/PlatformBridge.h"
#include "platform/ScriptedPlatformServices.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace wycenix {

// A real core behind a real PlatformBridge, with the per-user data directory and a workspace in a
// fresh temporary folder, and scripted dialogs.
class BridgeFixture : public ::testing::Test {
protected:
    BridgeFixture() { bridge = std::make_unique<PlatformBridge>(testContext(), services); }

    // The per-user data directory in the temporary folder and a fixed clock.
    CoreContext testContext() const
    {
        CoreContext context;
        context.userDataDir = (root.path() + "/uzytkownik").toStdString();
        context.nowMs = [] { return std::int64_t{1734220800000}; };
        return context;
    }

    QString path(const QString& relative) const { return root.path() + "/" + relative; }
    std::string workspace() const { return path("obszar roboczy").toStdString(); }
    QString workspaceFile(const QString& name) const
    {
        return QString::fromStdString(workspace()) + "/" + name;
    }

    static QByteArray readFile(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QString& file, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Runs the event loop until `done` holds (answers of workers), for at most ten seconds.
    static void waitFor(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QTemporaryDir root;
    ScriptedPlatformServices services;
    std::unique_ptr<PlatformBridge> bridge;
};

} // namespace wycenix
