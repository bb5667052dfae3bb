// The fixture of the bad-input tests: one case of the table, its file made
// in a fresh folder and checked afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <string>

#include "BadInput.h"

namespace kkm::robustness {

// Makes the case's file in a fresh folder, remembers its hash, and checks
// afterwards that the file is byte for byte what it was (and that a missing
// file was not created, nor a folder filled).
class BadInputTest : public ::testing::TestWithParam<BadInput> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = QFileInfo(dir_.filePath(QStringLiteral("source.txt"))).absoluteFilePath();
        GetParam().Make(path_);
        before_ = HashOf(path_);
        existed_ = QFileInfo::exists(path_);
        if (GetParam().NeedsUnreadable) {
#ifdef _WIN32
            GTEST_SKIP() << "Windows has no permission bits that make a file unreadable to its owner";
#endif
            ASSERT_TRUE(QFile::setPermissions(path_, QFileDevice::Permissions()));
            if (PermissionsAreIgnored(path_)) {
                GTEST_SKIP() << "the tests run as root or with the capability to override file "
                                "permissions, so an unreadable file cannot be made";
            }
        }
    }

    void TearDown() override {
        if (GetParam().NeedsUnreadable) {
            QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        EXPECT_EQ(HashOf(path_), before_) << "the source file changed";
        EXPECT_EQ(QFileInfo::exists(path_), existed_) << "the source file was created or removed";
        if (QFileInfo(path_).isDir()) {
            EXPECT_TRUE(QDir(path_).isEmpty()) << "something was written into the folder";
        }
    }

    QTemporaryDir dir_;
    QString path_;
    std::optional<QByteArray> before_;
    bool existed_ = false;
};

inline std::string CaseName(const ::testing::TestParamInfo<BadInput>& info) { return info.param.Name; }

}  // namespace kkm::robustness
