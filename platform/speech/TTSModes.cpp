#include "speech/TTSModes.h"

#include "speech/EspeakHost.h"

#include <espeak-ng/speak_lib.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Mode identifiers are name-based (version 5) UUIDs in this namespace, so every machine and
// every run gives the same identifier for the same espeak voice and variant.
static const QUuid ModeNamespace(QStringLiteral("{6f1d3c52-8a4e-4b7e-9c0d-2e5b7a9f4c11}"));

QUuid TTSModeGuid(const QString &engineVoice, const QString &variant)
{
    QString name = QStringLiteral("espeak-ng:") + engineVoice;
    if (!variant.isEmpty())
        name += QLatin1Char('+') + variant;
    return QUuid::createUuidV5(ModeNamespace, name);
}

QString TTSModeGuidText(const QUuid &id)
{
    return id.toString(QUuid::WithBraces).toUpper();
}

// The engine's data (phonemes, dictionaries, voices) is the espeak-ng-data folder the build puts
// in the program folder; programs run from elsewhere in the build tree (tests, tools, benchmarks)
// use that of their build. Never the system's espeak-ng data, which belongs to another version.
static QByteArray EspeakDataDir()
{
    const QString exeDir = QCoreApplication::instance()
                               ? QCoreApplication::applicationDirPath()
                               : QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
    QStringList candidates{exeDir + QStringLiteral("/espeak-ng-data")};
#ifdef LQ_ESPEAK_DATA_DIR
    candidates << QStringLiteral(LQ_ESPEAK_DATA_DIR);
#endif
    for (const QString &dir : candidates)
        if (QFileInfo(dir + QStringLiteral("/phontab")).isFile())
            return QFile::encodeName(dir);
    qWarning("espeak-ng's data is missing: looked in %s", qPrintable(candidates.join(QStringLiteral(", "))));
    return {};
}

struct EspeakHost::Impl {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::function<void()>> tasks;
    bool quit = false;
    std::thread thread;
    int rate = -1; // -1: not tried yet
    bool modesDone = false;
    std::vector<TTSModeInfo> modes;

    void Loop()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lk(m);
                cv.wait(lk, [this] { return quit || !tasks.empty(); });
                if (tasks.empty())
                    return;
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            try {
                task();
            } catch (...) {
            }
        }
    }
};

EspeakHost &EspeakHost::Instance()
{
    static EspeakHost host;
    return host;
}

EspeakHost::EspeakHost() : d(new Impl)
{
    d->thread = std::thread([this] { d->Loop(); });
}

EspeakHost::~EspeakHost()
{
    {
        std::lock_guard lk(d->m);
        d->quit = true;
    }
    d->cv.notify_all();
    if (d->thread.joinable())
        d->thread.join();
    delete d;
}

void EspeakHost::Post(std::function<void()> task)
{
    {
        std::lock_guard lk(d->m);
        d->tasks.push_back(std::move(task));
    }
    d->cv.notify_all();
}

void EspeakHost::Run(const std::function<void()> &task)
{
    if (std::this_thread::get_id() == d->thread.get_id()) {
        task();
        return;
    }
    std::mutex doneM;
    std::condition_variable doneCv;
    bool done = false;
    Post([&] {
        try {
            task();
        } catch (...) {
        }
        std::lock_guard lk(doneM);
        done = true;
        doneCv.notify_all();
    });
    std::unique_lock lk(doneM);
    doneCv.wait(lk, [&] { return done; });
}

int EspeakHost::SampleRate()
{
    Run([this] {
        if (d->rate == -1) {
            // Synchronous output: the samples come back to us through the synthesis callback;
            // espeak never touches the sound device itself.
            const QByteArray data = EspeakDataDir();
            const int r = data.isEmpty() ? 0
                                         : espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, data.constData(),
                                                             espeakINITIALIZE_DONT_EXIT);
            d->rate = r > 0 ? r : 0;
        }
    });
    return d->rate;
}

const std::vector<TTSModeInfo> &EspeakHost::Modes()
{
    if (SampleRate() <= 0)
        return d->modes;
    Run([this] {
        if (d->modesDone)
            return;
        d->modesDone = true;
        const espeak_VOICE **voices = espeak_ListVoices(nullptr);
        struct V {
            QString id, name, lang;
            int gender;
        };
        std::vector<V> list;
        for (int i = 0; voices && voices[i]; ++i) {
            const espeak_VOICE *v = voices[i];
            if (!v->identifier || !v->name || !v->languages)
                continue;
            const QString id = QString::fromUtf8(v->identifier);
            // MBROLA voices need the separate MBROLA synthesiser and fail without it.
            if (id.startsWith(QLatin1String("mb/")) || id.startsWith(QLatin1String("mb-")))
                continue;
            const QString lang = QString::fromUtf8(v->languages + 1); // skips the priority byte
            if (lang == QLatin1String("variant") || lang.isEmpty())
                continue;
            list.push_back({id, QString::fromUtf8(v->name).replace(QLatin1Char('_'), QLatin1Char(' ')), lang,
                            int(v->gender)});
        }
        std::sort(list.begin(), list.end(), [](const V &a, const V &b) { return a.id < b.id; });
        for (const V &v : list) {
            // Each voice twice: as itself and with a variant of the other gender, so every
            // language has a male and a female mode.
            const bool ownFemale = v.gender == 2;
            const struct {
                const char *variant;
                TTSGender gender;
                int pitch;
            } kinds[] = {{"", ownFemale ? TTSGender::Female : TTSGender::Male, ownFemale ? 180 : 100},
                         {ownFemale ? "m3" : "f2", ownFemale ? TTSGender::Male : TTSGender::Female,
                          ownFemale ? 100 : 180}};
            for (const auto &k : kinds) {
                TTSModeInfo info;
                info.EngineVoice = v.id;
                info.Variant = QString::fromLatin1(k.variant);
                info.ModeID = TTSModeGuid(info.EngineVoice, info.Variant);
                info.Language = v.lang;
                info.Gender = k.gender;
                info.ModeName = v.name + (k.gender == TTSGender::Female ? QStringLiteral(" female") : QStringLiteral(" male"));
                info.MfgName = QStringLiteral("eSpeak NG");
                info.NaturalPitch = k.pitch;
                // espeak's default voice is "en", the file gmw/en.
                info.Default = v.id == QLatin1String("gmw/en") && info.Variant.isEmpty();
                d->modes.push_back(info);
            }
        }
    });
    return d->modes;
}

namespace {
class EspeakEnum : public ITTSEnum {
public:
    bool Reset() override
    {
        FModes = &EspeakHost::Instance().Modes();
        FIndex = 0;
        return !FModes->empty();
    }
    bool Next(TTSModeInfo &info) override
    {
        if (!FModes || FIndex >= FModes->size())
            return false;
        info = (*FModes)[FIndex++];
        return true;
    }

private:
    const std::vector<TTSModeInfo> *FModes = nullptr;
    size_t FIndex = 0;
};
} // namespace

std::unique_ptr<ITTSEnum> CreateTTSEnum()
{
    return std::make_unique<EspeakEnum>();
}
