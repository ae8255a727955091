#pragma once

#include <QGuiApplication>
#include <memory>

namespace wycenix::cli {

// A GUI application for verbs that paint documents with Qt's PDF writer, which needs one but no
// screen: the offscreen platform unless the caller chose another.
class HeadlessGui {
public:
    HeadlessGui();

private:
    int m_argc = 1;
    char m_name[12] = "wycenix-cli";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_application;
};

} // namespace wycenix::cli
