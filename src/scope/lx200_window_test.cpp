#include <QAction>
#include <QLineEdit>
#include <QMenuBar>

#include "platform/modal_dialogs.h"
#include "scope/lx200_window.h"
#include "scope/scope_commands.h"
#include "scope_test_support.h"
#include "settings/view_params.h"

namespace {

TEST(TrackingRate, StepsStayInsideTheAcceptedRange)
{
    struct Case {
        float from;
        int32_t step;
        float expected;   // source: the accepted range 56.4 .. 60.1 Hz, steps of 0.1
    } cases[] = {
        {60.0f, +1, 60.1f}, {60.1f, +1, 60.1f},   // stored as a float, 60.1 must not pass "below 60.1"
        {56.5f, -1, 56.4f}, {56.4f, -1, 56.4f}, {57.9f, -1, 57.8f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(StepDriveFrequency(c.from, c.step), c.expected) << c.from << " " << c.step;
}

class ControlWindowTest : public ScopeFixture {
protected:
    void SetUp() override
    {
        ScopeFixture::SetUp();
        ClearDialogScript();
        ViewParams.usePcClock = 1;
    }
    void TearDown() override
    {
        ClearDialogScript();
        ScopeFixture::TearDown();
    }
    void Connect(int32_t type, SimDevice device)
    {
        sim_ = std::make_unique<ScopeSim>(device);
        ScopeSim* sim = sim_.get();
        FakeSerialTransport::PrepareNext([sim](FakeSerialTransport& port, const std::string& written) {
            uint32_t after = 0;
            for (const SimChunk& c : sim->Feed(written)) {
                after += c.delayMs;
                port.Deliver(c.bytes, after);
            }
        });
        OnScopeInterface(type);
        g_commSetupDone = 1;
        OnConnect();
    }
    static QStringList MenuTexts()
    {
        QStringList texts;
        for (QAction* a : g_scopeControlWnd->findChild<QMenuBar*>()->actions()) {
            texts << a->text();
            if (a->menu() != nullptr)
                for (QAction* sub : a->menu()->actions())
                    texts << a->text() + QLatin1Char('/') + sub->text();
        }
        return texts;
    }
};

TEST_F(ControlWindowTest, OpensWithTheLinkAndClosesWithIt)
{
    Connect(kScopeMeadeLx200, SimDevice::kLx200);
    ASSERT_NE(g_scopeControlWnd, nullptr);
    EXPECT_EQ(g_scopeControlWnd->windowTitle(), QStringLiteral("LX200 Link"));
    EXPECT_TRUE(MenuTexts().contains(QStringLiteral("Setup/Frequency")));
    CloseScopeLink();
    EXPECT_EQ(g_scopeControlWnd, nullptr);
}

TEST_F(ControlWindowTest, AstroPhysicsHasNoFrequencyItem)
{
    Connect(kScopeAstroPhysics, SimDevice::kAstroPhysics);
    ASSERT_NE(g_scopeControlWnd, nullptr);
    EXPECT_EQ(g_scopeControlWnd->windowTitle(), QStringLiteral("A-P GTO Link"));
    EXPECT_FALSE(MenuTexts().contains(QStringLiteral("Setup/Frequency")));
}

TEST_F(ControlWindowTest, FrequencyIsReadAndSent)
{
    Connect(kScopeMeadeLx200, SimDevice::kLx200);
    ASSERT_NE(g_scopeControlWnd, nullptr);
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CTrackingRateDlg&>(d);
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("3500"))->text(), QStringLiteral("60.1"));
        dialog.OnStep(-1);
        return dialog.OnOK();
    });
    g_scopeControlWnd->OnFrequency();
    EXPECT_TRUE(MessagesShown().empty()) << (MessagesShown().empty() ? "" : MessagesShown()[0]);
    EXPECT_FLOAT_EQ(GlobalParams.handControl.driveFrequency, 60.0f);
    EXPECT_EQ(sim_->commands.back(), "ST 60.0");
}

} // namespace
