// Writing on a full disk: a 64 KiB tmpfs mounted in the private mount namespace that
// scripts/in-netns gives these tests. A failed write must say so and leave the old file whole.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "files/WholeFile.h"
#include "help/CompanionExport.h"
#include "mqtt/TemplateFile.h"
#include "operator/ScriptedOperator.h"
#include "tests/support/Printers.h"

namespace quorvane {
namespace {

class FullDisk : public testing::Test {
 protected:
  void SetUp() override {
    const QByteArray folder = QFile::encodeName(disk.path());
    // Mounting needs the privilege that scripts/in-netns grants; without it this assertion fails,
    // SetUp stops and no test writes into the ordinary temporary folder.
    ASSERT_EQ(::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k"), 0)
        << "run through scripts/in-netns, which gives a private mount namespace";
    // Recorded so TearDown unmounts only when SetUp really mounted.
    mounted = true;
  }
  void TearDown() override {
    // MNT_DETACH detaches the tmpfs even if something still holds a file open on it; the
    // QTemporaryDir member is destroyed afterwards and removes the folder underneath.
    if (mounted) ::umount2(QFile::encodeName(disk.path()).constData(), MNT_DETACH);
  }

  QString Path(const char* name) const { return disk.filePath(QString::fromUtf8(name)); }

  void Write(const char* name, const QByteArray& bytes) {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  QByteArray Read(const char* name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
  }
  // Takes every free block, so the next write of even one byte fails.
  void Fill() {
    QFile filler(Path("filler"));
    // Unbuffered, so each write reaches the file system at once and the first failing call is the
    // one that hit the limit, not a later flush.
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    // Writes 4096-byte blocks until one comes back short or fails; a short last block may still
    // leave a few bytes free, which the one-byte check below rules out.
    while (filler.write(block) == block.size()) {
    }
    ASSERT_EQ(filler.write("x", 1), -1);
  }
  // Hidden entries are listed too, so a dot-named temporary file left by a failed write would show
  // up here.
  QStringList Files() const { return QDir(disk.path()).entryList(QDir::Files | QDir::Hidden); }

  QTemporaryDir disk;
  bool mounted = false;
};

TEST_F(FullDisk, ASmallWriteFailsAndLeavesTheOldFileAndNoTemporaryOne) {
  Write("settings.json", "{\"old\": true}");
  Fill();
  const Result<void, QString> written = WriteFileWhole(Path("settings.json"), "{\"new\": 1}");
  ASSERT_FALSE(written);
  EXPECT_FALSE(written.Error().isEmpty());
  EXPECT_EQ(Read("settings.json"), "{\"old\": true}");
  EXPECT_FALSE(WriteFileWhole(Path("new.json"), "{}"));
  // Sorted by name: only the filler and the original remain, so neither failed write left a
  // temporary file and new.json was never created.
  EXPECT_EQ(Files(), Strings({"filler", "settings.json"}));
}

TEST_F(FullDisk, TheTemplateKeepsItsOtherSections) {
  const QByteArray old("[Other]\r\nkeep=1\r\n");
  Write("模板.ini", old);
  Fill();
  const TemplateFile file(Path("模板.ini"));
  EXPECT_FALSE(file.Save({"broker", "1883", "", "", "dev", "in", "out"}));
  // Unchanged byte for byte, its [Other] section and CRLF line ends included.
  EXPECT_EQ(Read("模板.ini"), old);
}

TEST_F(FullDisk, TheCompanionExportOpensNoFileManager) {
  Write("app.apk", "old package");
  Fill();
  ScriptedOperator person;
  person.saveAnswers.push_back(Path("app.apk"));
  // The export cannot be written, so the old package stays and no file manager is opened on it.
  CompanionExport(person).ExportCompanionApp();
  EXPECT_EQ(Read("app.apk"), "old package");
  EXPECT_TRUE(person.revealedFiles.isEmpty());
}

}  // namespace
}  // namespace quorvane
