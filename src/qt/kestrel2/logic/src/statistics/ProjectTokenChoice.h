#pragma once

#include <QString>

#include <optional>

// Which of the statistics service's two project tokens the palette's events
// carry, by the entry "MixpanelSandbox" of the group "Instrumentation" of the
// shared configuration file: the sandbox one when the file does not exist or
// the entry's value is not 0 (a missing value counts as 1), the production
// one when the entry is missing or its value is 0 (or not a number).
enum class ProjectToken { Production, Sandbox };

struct ProjectTokenChoice {
    std::optional<ProjectToken> token; // none when the file cannot be used
    QString error;                     // then: why
};

ProjectTokenChoice chooseProjectToken(const QString& configPath);
