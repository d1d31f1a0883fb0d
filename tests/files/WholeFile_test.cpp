// Who may read a file written whole, and what a link at its name leads to: the rules backups
// and the MQTT template need, on a real file system in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "files/WholeFile.h"
#include "tests/support/Printers.h"

namespace quorvane {
namespace {

// The file's mode bits as the system keeps them, without following a link.
mode_t ModeOf(const QString& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
  return status.st_mode & 07777;
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class WholeFile : public testing::Test {
 protected:
  // The widest umask-free case: a file that ends up owner-only did so on its own.
  void SetUp() override { oldMask = ::umask(0); }
  void TearDown() override { ::umask(oldMask); }

  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  QStringList Files() const {
    return QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
  }

  QTemporaryDir dir;
  mode_t oldMask = 0;
};

TEST_F(WholeFile, OwnerOnlyFilesAre0600WhateverTheUmaskAndTheOldFile) {
  struct Case {
    const char* name;
    Sync sync;
    bool ownerOnly;
    bool oldFile;  // replaces a file of mode 0644
    mode_t mode;
  };
  const Case cases[] = {
      {"new, now, owner only", Sync::Now, true, false, 0600},
      {"new, later, owner only", Sync::Later, true, false, 0600},
      {"old 0644, now, owner only", Sync::Now, true, true, 0600},
      {"old 0644, later, owner only", Sync::Later, true, true, 0600},
      // Other files keep the old file's mode, or get the usual one of a new file.
      {"old 0644, later", Sync::Later, false, true, 0644},
      {"new, later", Sync::Later, false, false, 0644},
      {"old 0644, now", Sync::Now, false, true, 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(c.name);
    if (c.oldFile) {
      Write(path, "old");
      ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    }
    const Result<void, QString> written =
        WriteFileWhole(path, "new", {.sync = c.sync, .ownerOnly = c.ownerOnly});
    ASSERT_TRUE(written) << written.Error().toStdString();
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(ModeOf(path), c.mode);
  }
  EXPECT_EQ(Files().size(), std::size(cases));  // no temporary file left
}

// A link planted at a backup file's name: the new file takes the link's place and the file it
// pointed to stays as it was, whether it exists or not.
TEST_F(WholeFile, ALinkIsReplacedNotWrittenThroughWhenAsked) {
  for (const Sync sync : {Sync::Now, Sync::Later}) {
    SCOPED_TRACE(sync == Sync::Now ? "now" : "later");
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("victim")));
    Write(Path("victim/notes.txt"), "notes");
    ASSERT_TRUE(QFile::link(QStringLiteral("victim/notes.txt"), Path("Hall-1.json")));
    ASSERT_TRUE(QFile::link(QStringLiteral("victim/none.txt"), Path("Hall-2.json")));

    for (const char* name : {"Hall-1.json", "Hall-2.json"}) {
      const Result<void, QString> written =
          WriteFileWhole(Path(name), "{}", {.sync = sync, .ownerOnly = true, .replaceLink = true});
      EXPECT_TRUE(written) << name << ": " << written.Error().toStdString();
      EXPECT_FALSE(QFileInfo(Path(name)).isSymLink()) << name;
      EXPECT_EQ(Read(Path(name)), "{}") << name;
      EXPECT_EQ(ModeOf(Path(name)), 0600u) << name;
    }
    EXPECT_EQ(Read(Path("victim/notes.txt")), "notes");
    EXPECT_EQ(QDir(Path("victim")).entryList(QDir::Files | QDir::System),
              QStringList{QStringLiteral("notes.txt")});
    ASSERT_TRUE(QDir(Path("victim")).removeRecursively());
    ASSERT_TRUE(QFile::remove(Path("Hall-1.json")) && QFile::remove(Path("Hall-2.json")));
  }
}

// The template's rule, unchanged: a link to a shared file writes that file; a link to nothing
// is refused and creates nothing.
TEST_F(WholeFile, ALinkIsWrittenThroughByDefault) {
  for (const Sync sync : {Sync::Now, Sync::Later}) {
    SCOPED_TRACE(sync == Sync::Now ? "now" : "later");
    Write(Path("shared.ini"), "old");
    ASSERT_TRUE(QFile::link(QStringLiteral("shared.ini"), Path("template.ini")));
    ASSERT_TRUE(QFile::link(QStringLiteral("none.ini"), Path("dangling.ini")));
    const Result<void, QString> written =
        WriteFileWhole(Path("template.ini"), "new", {.sync = sync});
    EXPECT_TRUE(written) << written.Error().toStdString();
    EXPECT_TRUE(QFileInfo(Path("template.ini")).isSymLink());
    EXPECT_EQ(Read(Path("shared.ini")), "new");
    const Result<void, QString> dangling =
        WriteFileWhole(Path("dangling.ini"), "new", {.sync = sync});
    ASSERT_FALSE(dangling);
    EXPECT_TRUE(dangling.Error().contains(QStringLiteral("does not exist")))
        << dangling.Error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("none.ini")));
    for (const char* name : {"shared.ini", "template.ini", "dangling.ini"}) {
      ASSERT_TRUE(QFile::remove(Path(name))) << name;
    }
  }
}

}  // namespace
}  // namespace quorvane
