#pragma once
// Helpers of the language tests: a program folder in a temporary directory with its language
// folder, and an engine enumerator whose modes the test sets.

#include "language/LQNPLang.h"
#include "speech/TTSModes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

struct FakeEngine {
    std::vector<TTSModeInfo> modes;
    bool failReset = false;
    int enumerations = 0;

    void add(const QString &guid, const QString &maker = QStringLiteral("espeak-ng"))
    {
        TTSModeInfo m;
        m.ModeID = QUuid::fromString(guid);
        m.MfgName = maker;
        modes.push_back(m);
    }
};

class FakeTTSEnum : public ITTSEnum {
public:
    explicit FakeTTSEnum(FakeEngine &e) : m_engine(e) {}
    bool Reset() override
    {
        ++m_engine.enumerations;
        m_pos = 0;
        return !m_engine.failReset;
    }
    bool Next(TTSModeInfo &info) override
    {
        if (m_pos >= m_engine.modes.size())
            return false;
        info = m_engine.modes[m_pos++];
        return true;
    }

private:
    FakeEngine &m_engine;
    size_t m_pos = 0;
};

// A program folder with an empty language folder; the catalogue points at it.
class LanguageFolder {
public:
    LanguageFolder()
    {
        QDir(m_dir.path()).mkdir(QStringLiteral("Language"));
        LQNPLangResetForTests();
        LQNPLangInitialize(m_dir.path());
    }
    ~LanguageFolder() { LQNPLangResetForTests(); }
    QString file(const QString &name) const { return m_dir.path() + QStringLiteral("/Language/") + name; }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file(name)));
        f.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};

// Installs a fake engine as the catalogue's enumerator and a tick count the test moves.
struct FakeServices {
    FakeEngine engine;
    quint32 tick = 1000;
    FakeServices()
    {
        SetTTSEnumFactory([this] { return std::make_unique<FakeTTSEnum>(engine); });
        SetTickCountSource([this] { return tick; });
    }
    ~FakeServices()
    {
        SetTTSEnumFactory(nullptr);
        SetTickCountSource(nullptr);
    }
};
