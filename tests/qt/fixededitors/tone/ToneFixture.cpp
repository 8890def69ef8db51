/*
 * Builds the curve editor's scene as QML text and reads the curve back, from the model by getter
 * name and from the editor by its handles' object names.
 */
#include "ToneFixture.h"

#include <QMetaObject>

namespace fixededitors_test {

QByteArray curveEditorScene(bool luminance)
{
    return QByteArray(R"(
    Item {
        id: host
        property var histogramSource: create.histogramController(ProcessingEngine)
        width: 300; height: 400
        VelLevelAndCurves {
            objectName: "editor"
            x: 20; y: 10
            lChannel: )") + (luminance ? "true" : "false") + R"(
            histogramController: host.histogramSource
        }
        Component.onCompleted: histogramSource.dynamicModelShown(true)
    })";
}

double ToneFixture::curveValue(const char* getter, int channel) const
{
    // This value comes back if the getter cannot be invoked by that name.
    float value = -100;
    QMetaObject::invokeMethod(contextObject("LACModel"), getter, Q_RETURN_ARG(float, value), Q_ARG(int, channel));
    return value;
}

int ToneFixture::handleCount() const
{
    int count = 0;
    // Counting stops at the first missing number: cpHandle0 to cpHandle2 give 3.
    while (item(QStringLiteral("cpHandle%1").arg(count)))
        ++count;
    return count;
}

} // namespace fixededitors_test
