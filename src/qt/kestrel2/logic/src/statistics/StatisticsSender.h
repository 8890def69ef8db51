#pragma once

#include <QObject>

// The palette's usage events. Until statistics come, nothing is sent.
class StatisticsSender : public QObject {
    Q_OBJECT

public:
    StatisticsSender() = default;
};
