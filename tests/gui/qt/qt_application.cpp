// One QApplication for the whole test program, themed as the real one, on
// the platform the test runner picks (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "gui/qt/theme.hpp"

namespace {

class QtApplication : public ::testing::Environment {
public:
    void SetUp() override {
        // Real widgets without a display, whatever the runner's environment says.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        tessivo::gui::qt::apply_theme(*app_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[12] = "gui_qt_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQtApplication = ::testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
