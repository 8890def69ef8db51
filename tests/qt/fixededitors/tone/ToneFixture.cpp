#include "ToneFixture.h"

#include <QMetaObject>

namespace fixededitors_test {

samplegen::SceneLayout ToneFixture::layoutOf(const QImage& picture)
{
    return samplegen::sceneLayout(picture.width(), picture.height());
}

QColor ToneFixture::meanOf(const QImage& picture, const samplegen::Rect& area)
{
    const samplegen::Rect inner = area.inset(std::min(area.width, area.height) / 5);
    double red = 0, green = 0, blue = 0;
    int count = 0;
    for (int y = inner.y; y < inner.y + inner.height; ++y)
        for (int x = inner.x; x < inner.x + inner.width; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++count;
        }
    if (count == 0)
        return {};
    return QColor::fromRgbF(float(red / count / 255), float(green / count / 255), float(blue / count / 255));
}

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
