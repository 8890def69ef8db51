#include "ToneFixture.h"

#include <QMetaObject>

namespace fixededitors_test {

double ToneFixture::curveValue(const char* getter, int channel) const
{
    float value = -100;
    QMetaObject::invokeMethod(contextObject("LACModel"), getter, Q_RETURN_ARG(float, value), Q_ARG(int, channel));
    return value;
}

int ToneFixture::handleCount() const
{
    int count = 0;
    while (item(QStringLiteral("cpHandle%1").arg(count)))
        ++count;
    return count;
}

} // namespace fixededitors_test
