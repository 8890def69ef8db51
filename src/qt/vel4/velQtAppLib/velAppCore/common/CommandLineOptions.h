#pragma once

#include <QString>

// Option names of the application executables' command line, and the form in
// which an application passes an option on to a process it starts.
namespace ui::cmdline {

inline const QString kArgumentFormat = QStringLiteral("--%1=%2");
inline const QString kHost = QStringLiteral("host");
inline const QString kTest = QStringLiteral("test");
inline const QString kTestPort = QStringLiteral("testPort");
inline const QString kOpen = QStringLiteral("open");
inline const QString kShowUI = QStringLiteral("showUI");
inline const QString kOverrideColorProfile = QStringLiteral("override_color_profile");
inline const QString kPaste = QStringLiteral("paste");
inline const QString kInput = QStringLiteral("input");
inline const QString kParams = QStringLiteral("params");
inline const QString kOutput = QStringLiteral("output");
inline const QString kAboutMode = QStringLiteral("aboutMode");
inline const QString kHostLightroom = QStringLiteral("host-lightroom");
inline const QString kHostType = QStringLiteral("hostType");
inline const QString kHostName = QStringLiteral("hostName");
inline const QString kEnableProfiler = QStringLiteral("enableProfiler");
inline const QString kWriteProfInfo = QStringLiteral("writeProfInfo");

} // namespace ui::cmdline
