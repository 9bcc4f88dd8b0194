#pragma once
// What a window test of the reader starts each test from: a private program folder holding the
// test catalogue (modes 1 to 3 installed, every TTTS on the fake engine), message boxes recorded
// instead of shown, and the reader's services put back after each test, starting with a command
// line without arguments. A suite derives from it and calls it from its own init and cleanup,
// adding what only it needs around the calls:
//
//     class TestX : public QObject, protected TReaderTestEnv {
//         Q_OBJECT
//     private slots:
//         void init() { SetUpReaderTest(); }
//         void cleanup() { TearDownReaderTest(); }
//         void aTest() { FHome->WriteSettings("..."); TfrmMain w; QVERIFY(FBoxes->Shown.isEmpty()); }
//     };

#include "FakeMessageService.h"
#include "FakeTTSEngine.h"
#include "TestHome.h"
#include "TestVoicesSupport.h"
#include "language/LQNPLang.h"
#include "reader/ReaderServices.h"
#include "ui/Application.h"

#include <QStringList>
#include <memory>
#include <optional>

class TReaderTestEnv {
protected:
    enum TCatalogue { WithCatalogue,
                      NoCatalogue }; // NoCatalogue: an empty language folder the test fills itself

    void SetUpReaderTest(TCatalogue catalogue = WithCatalogue)
    {
        FHome = std::make_unique<TTestHome>(TTestHome::EmptyLanguage);
        if (catalogue == WithCatalogue)
            TestVoicesSupport::SetUpCatalogue(*FHome, TestVoicesSupport::kCatalogue, 3);
        FBoxes = std::make_unique<TFakeMessageService>();
        FServices.emplace();
        ReaderServices().CommandLine = [] { return QStringList(); };
        Application().ResetTerminated();
    }

    // The home last: its end resets the language unit.
    void TearDownReaderTest()
    {
        FServices.reset();
        FBoxes.reset();
        FakeTTSEngine::Uninstall();
        SetTTSEnumFactory(nullptr);
        FHome.reset();
    }

    std::unique_ptr<TTestHome> FHome;
    std::unique_ptr<TFakeMessageService> FBoxes;
    std::optional<TReaderServicesScope> FServices; // the services each test changes, put back after it
};
