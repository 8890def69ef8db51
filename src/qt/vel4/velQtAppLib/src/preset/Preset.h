#pragma once

#include <QObject>

namespace ui::preset {

// The kinds of preset; the thumbnail ids of the image providers carry the number.
class Preset : public QObject {
    Q_OBJECT

public:
    enum Type { DEFAULT = 0, CUSTOM = 1, IMPORTED = 2, FILTER = 3, LAST_EDIT = 4, INVALID = 5 };
    Q_ENUM(Type)
};

} // namespace ui::preset
