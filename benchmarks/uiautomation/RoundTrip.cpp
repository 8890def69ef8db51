// Round trips of calls to the UI automation server of a running
// application, as a test script makes them: a property read, and a click
// whose answer comes once the click has been handled.
//     VZ_AUTOMATION_TOKEN=... uiautomation_round_trip --port=N [benchmark options]
#include <uiautomation/RpcClient.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

quint16 g_port = 55555;

std::unique_ptr<spix::RpcClient> client()
{
    return std::make_unique<spix::RpcClient>(g_port, QString::fromLocal8Bit(std::getenv("VZ_AUTOMATION_TOKEN")));
}

void roundTrips(benchmark::State& state, const QString& method, const QVariantList& params)
{
    auto connection = client();
    for (auto _ : state) {
        const auto answer = connection->call(method, params);
        if (!answer || answer->isFault) {
            state.SkipWithError((answer ? answer->faultText : connection->errorString()).toLocal8Bit().constData());
            break;
        }
    }
}

void BM_GetStringProperty(benchmark::State& state)
{
    roundTrips(state, QStringLiteral("getStringProperty"),
               {QStringLiteral("ApplicationWindow"), QStringLiteral("title")});
}
BENCHMARK(BM_GetStringProperty)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MouseClick(benchmark::State& state)
{
    roundTrips(state, QStringLiteral("mouseClick"), {QStringLiteral("ApplicationWindow/ImagePreviewOutputSection")});
}
BENCHMARK(BM_MouseClick)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--port=", 7) == 0)
            g_port = static_cast<quint16>(std::atoi(argv[i] + 7));
    }
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
