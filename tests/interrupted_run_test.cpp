// A run killed between two steps that belong together, then one more run:
// the board must end as one uninterrupted run leaves it. The kill is the
// fault double's (the process dies as the chosen operation through the
// file seam begins), in a child process that runs dromlex through the
// program's own wiring. The kill sweeps (kill_sweep_test.cpp) find such
// points among all; these name the ones that once went wrong. And a disk
// that fails (EIO): a TIC it cannot read stays for the next run, a replaced
// file it cannot delete gets a line.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "common/dos_error.h"
#include "tests/in_process_dromlex.h"
#include "tests/kit/archive_board.h"
#include "tests/kit/keyword_tic_kit.h"
#include "tests/kit/test_archives.h"

namespace dromlex::testing {
namespace {

// A DELETE-mode board whose B1.TIC announces NEW.TXT in GAMES (area 1).
void announce_new_text(ArchiveBoard& b) {
  b.settings.file_mode = "DELETE";
  b.settings.import_file_id_diz = "N";
  b.board.write_file("C:\\IN\\NEW.TXT", "the new text");
  b.add_tic("B1.TIC", "NEW.TXT", "New text");
}

// The same, B1.TIC replacing OLD.TXT, which the area and its file base hold.
void replace_old_text(ArchiveBoard& b) {
  announce_new_text(b);
  b.settings.remove_replaced = "Y";
  import_into_file_base(b.board, "C:\\BBS", "C:\\FILES\\GAMES", "OLD.TXT", "1");
  b.board.write_lines("C:\\IN\\B1.TIC", {"File NEW.TXT", "Replaces OLD.TXT", "Desc New text", "Area GAMES",
                                         "Crc 1A2B3C4D", "Origin 2:2/0", "From 2:2/0"});
}

// dromlex on `b`, killed as the operation `fault` names begins; then a
// normal run.
void kill_then_run(ArchiveBoard& b, const Fault& fault) {
  b.board.write_config("C:\\BBS", b.settings, b.areas);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InProcessDromlex dromlex(b.board, "C:\\BBS");
    dromlex.faults().fail(fault);
    _exit(dromlex.run("C:\\BBS\\RUN.LOG"));
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  const TestBoard::Result next = b.run();
  EXPECT_EQ(next.exit_code, 0) << next.err;
}

// A kill as the `n`-th deletion in the inbound directory begins (capture
// files are held in memory, above the fault double, but for those a host
// program writes).
Fault kill_at_deletion_in_inbound(int n) {
  return Fault().of(FileOperation::delete_file).within("C:\\IN").after(n - 1).kills();
}

// DELETE mode deletes the placed file, then its TIC: killed in between, the
// TIC is finished by the next run, not marked .BIC.
TEST(InterruptedRun, TicWhosePlacedFileWasDeletedIsFinished) {
  ArchiveBoard b;
  announce_new_text(b);
  kill_then_run(b, kill_at_deletion_in_inbound(2));  // the file's, then the TIC's
  EXPECT_EQ(b.board.list("C:\\IN"), Lines{});
  EXPECT_EQ(b.board.list("C:\\FILES\\GAMES"), Lines{"NEW.TXT"});
  EXPECT_EQ(b.file_base(), "NEW.TXT      New text\r\n");
}

// So is a NodeDiff's, deleted with its archive after it was unpacked.
TEST(InterruptedRun, NodeDiffTicWhoseArchiveWasDeletedIsFinished) {
  ArchiveBoard b;
  b.settings.file_mode = "DELETE";
  b.settings.nodediff_enabled = "Y";
  b.settings.nodediff_delete = "Y";
  make_archive(b.board, Archiver::zip, "C:\\IN\\NODEDIFF.Z25", {{"NODEDIFF.025", "diff", ""}});
  b.add_tic("B1.TIC", "NODEDIFF.Z25", "Nodediff");
  kill_then_run(b, kill_at_deletion_in_inbound(3));  // the unpacker's ND.CAP, the archive, the TIC
  EXPECT_EQ(b.board.list("C:\\IN"), Lines{});
  EXPECT_EQ(b.board.list("C:\\ND"), Lines{"NODEDIFF.025"});
}

// COPY mode renames the TIC .DIC once its file is placed, then imports it:
// killed in between, the next run handles it again (not only renames it
// back at its end), so that it is in the file base.
TEST(InterruptedRun, CopyModeTicRenamedDicBeforeItsImportIsHandledAgain) {
  ArchiveBoard b;
  announce_new_text(b);
  b.settings.file_mode = "COPY";
  kill_then_run(b, Fault().of(FileOperation::database).kills());
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"B1.TIC", "NEW.TXT"}));
  EXPECT_EQ(b.board.list("C:\\FILES\\GAMES"), Lines{"NEW.TXT"});
  EXPECT_EQ(b.file_base(), "NEW.TXT      New text\r\n");
}

// rafile kill removes the replaced file's entry, then the file: killed in
// between, the next run's rafile deletes the file, which has no entry.
TEST(InterruptedRun, ReplacedFileWhoseEntryWasRemovedIsDeletedByTheNextRun) {
  ArchiveBoard b;
  replace_old_text(b);
  kill_then_run(b, Fault().of(FileOperation::delete_file).named("OLD.TXT").kills());
  EXPECT_EQ(b.board.list("C:\\IN"), Lines{});
  EXPECT_EQ(b.board.list("C:\\FILES\\GAMES"), Lines{"NEW.TXT"});
  EXPECT_EQ(b.file_base(), "NEW.TXT      New text\r\n");
}

// An infected archive is renamed .V?? first, then its TIC .VIC: killed in
// between, the next run finishes the pair instead of marking the TIC .BIC.
TEST(InterruptedRun, InfectedArchiveRenamedBeforeItsTicIsFinished) {
  ArchiveBoard b;
  b.settings.file_mode = "DELETE";
  b.settings.virus_scanner = "TBAV";
  write_test_signatures(b.board, "C:\\SCAN");
  make_archive(b.board, Archiver::zip, "C:\\IN\\EICAR.ZIP", {{"EICAR.COM", kEicar, ""}});
  b.add_tic("B1.TIC", "EICAR.ZIP", "Infected");
  kill_then_run(b, Fault().of(FileOperation::rename).named("B1.TIC").kills());
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"B1.VIC", "EICAR.VIP"}));
  const Lines log = b.log();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "hh:mm:ss  ?? EICAR.ZIP was set aside as EICAR.VIP by a run that was stopped."),
            log.end());
}

// A TIC the disk fails to read (EIO) stays .TIC, and the next run takes it.
TEST(InterruptedRun, TicThatTheDiskFailedToReadStaysForTheNextRun) {
  ArchiveBoard b;
  announce_new_text(b);
  b.board.write_config("C:\\BBS", b.settings, b.areas);
  {
    InProcessDromlex dromlex(b.board, "C:\\BBS");
    dromlex.faults().fail(Fault().of(FileOperation::open_for_reading).named("B1.TIC").with(kReadFault));
    EXPECT_EQ(dromlex.run("C:\\BBS\\RUN.LOG"), 0);
  }
  const Lines log = b.log();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "hh:mm:ss  ?? B1      .TIC could not be read (Read fault); it stays for the next run."),
            log.end());
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"B1.TIC", "NEW.TXT"}));
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.board.list("C:\\IN"), Lines{});
  EXPECT_EQ(b.file_base(), "NEW.TXT      New text\r\n");
}

// A replaced file whose deletion the disk refuses keeps its entry and its
// place, and the log says that it was not removed.
TEST(InterruptedRun, ReplacedFileThatCannotBeDeletedHasItsLine) {
  ArchiveBoard b;
  replace_old_text(b);
  b.board.write_config("C:\\BBS", b.settings, b.areas);
  InProcessDromlex dromlex(b.board, "C:\\BBS");
  dromlex.faults().fail(Fault().of(FileOperation::delete_file).named("OLD.TXT").with(kGeneralFailure));
  EXPECT_EQ(dromlex.run("C:\\BBS\\RUN.LOG"), 0);
  const Lines log = b.log();
  const auto killing = std::find(log.begin(), log.end(), "hh:mm:ss  $$ Killing file OLD.TXT using Rafile.Exe.");
  ASSERT_NE(killing, log.end());
  EXPECT_EQ(*(killing + 1),
            "hh:mm:ss  ?? OLD.TXT could not be removed from C:\\FILES\\GAMES (Rafile.Exe ended with errorlevel 4); "
            "it stays.");
  EXPECT_EQ(b.board.list("C:\\FILES\\GAMES"), (Lines{"NEW.TXT", "OLD.TXT"}));
  EXPECT_EQ(b.file_base(), "NEW.TXT      New text\r\nOLD.TXT      Old release\r\n");
}

}  // namespace
}  // namespace dromlex::testing
