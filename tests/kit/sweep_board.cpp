/*
 * Builds a board for a sweep, then records and compares what boards hold. make_sweep_board lays
 * down directories, configuration and signatures, has rafile import the old releases, and last
 * fills the inbound directory with files and the TICs that announce them. state_of walks drive C
 * and reads the file base through SQLite into a BoardState, and differences turns two such states
 * into readable lines. Whatever varies between equal boards has to stay out of the state, or every
 * comparison would report it.
 */
#include "tests/kit/sweep_board.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tests/kit/keyword_tic_kit.h"
#include "tests/kit/test_archives.h"
#include "tests/kit/text_lines.h"

namespace dromlex::testing {

namespace {

namespace fs = std::filesystem;

// Shared by the ZIP, ARJ and LZH archives below; an archive of kBody alone is the one without a
// description file.
const Member kDiz{"FILE_ID.DIZ", "From the archive\r\n", ""};
const Member kBody{"GAME.EXE", std::string(3000, 'g'), ""};

// The archives the real archivers make, made once and written on every
// fresh board (jlha starts a Java machine).
const std::string& arj_tools() {
  // A static inside the function is filled at the first call, so the archiver runs once per test
  // program and not at all when no board is made.
  static const std::string bytes = archive_bytes(Archiver::arj, {kDiz, kBody});
  return bytes;
}
const std::string& lzh_game() {
  static const std::string bytes = archive_bytes(Archiver::lha, {kDiz, kBody});
  return bytes;
}
const std::string& arj_nodediff() {
  static const std::string bytes = archive_bytes(Archiver::arj, {{"NODEDIFF.025", std::string(2000, 'n'), ""}});
  return bytes;
}

Settings sweep_settings(const std::string& file_mode) {
  Settings s = basic_settings();
  s.file_mode = file_mode;
  s.virus_scanner = "TBAV";
  s.scanner_path = "C:\\SCAN";
  s.remove_replaced = "Y";
  s.nodediff_enabled = "Y";
  s.nodediff_archiver = "ARJ";
  // Follows the mode: "COPY" gives "Y", and another mode, such as "DELETE", gives "N".
  s.nodediff_delete = file_mode == "COPY" ? "Y" : "N";
  s.nodediff_dir = "C:\\ND";
  s.import_file_id_diz = "Y";
  s.ext1_enabled = "Y";
  s.ext1_path = "C:\\BBS";
  s.ext1_name = "rafile";
  s.ext1_args = "list 1 >C:\\FILES\\GAMES\\FILES.BBS";
  s.ext2_enabled = "N";
  return s;
}

// Enters the files already in `dos_dir` under the names `names` in area
// `area` of the file base.
void import_old_releases(const TestBoard& board, const std::string& dos_dir, const std::string& area,
                         const std::vector<std::string>& names) {
  std::vector<std::string> list;
  for (const std::string& name : names) {
    // The files are written before the import, as the list names them. OLD.TXT gets the content
    // "old release OLD.TXT" and the list line "OLD.TXT An older release".
    board.write_file(dos_dir + "\\" + name, "old release " + name);
    list.push_back(name + " An older release");
  }
  board.write_lines(dos_dir + "\\OLD.LST", list);
  const TestBoard::Result imported = board.run("rafile", {"import", area, dos_dir + "\\OLD.LST"}, "C:\\BBS");
  // A board without its old releases would leave the Replaces lines nothing to replace, so a
  // failed import stops the setup with rafile's own output in the message.
  if (imported.exit_code != 0) {
    throw std::runtime_error("rafile import ended with status " + std::to_string(imported.exit_code) + ": " +
                             imported.out + imported.err);
  }
  // The list served the import only; left behind, it would count as an entry of the board in
  // state_of.
  fs::remove(board.host(dos_dir + "\\OLD.LST"));
}

void write_layout_tic(const TestBoard& board, const std::string& tic, const std::string& file,
                      const std::string& replaces, const std::string& area) {
  // Lines end in CR LF, and the Replaces line is left out when `replaces` is empty. Crc is the
  // constant 0, not a sum over the file, so the same text serves a file that does not exist, such
  // as GONE.ZIP.
  std::string text = "File " + file + "\r\n";
  if (!replaces.empty()) text += "Replaces " + replaces + "\r\n";
  text += "Desc Announced " + file + "\r\nArea " + area + "\r\nCrc 0\r\n-\r\nFrom 1:2/3\r\n";
  board.write_file("C:\\IN\\" + tic, text);
}

}  // namespace

// C:\SCAN\TBSCAN as a host program: clamscan over the directory named (a
// DOS path on drive C), its exit status as TBSCAN's (clean 0, virus 4,
// error 2).
void write_clamscan_tbscan(const TestBoard& board) {
  // The same text on every board: drive C is the scanner directory's parent.
  board.write_file("C:\\SCAN\\TBSCAN",
                   "#!/bin/sh\n"
                   "scan=$(cd \"$(dirname \"$0\")\" && pwd)\n"
                   "dir=$(printf '%s' \"$1\" | tr a-z A-Z | sed \"s|^C:|$(dirname \"$scan\")|; s|\\\\\\\\|/|g\")\n"
                   "clamscan --database=\"$scan/test.hdb\" -r --no-summary \"$dir\"\n"
                   "case $? in 0) exit 0 ;; 1) exit 4 ;; *) exit 2 ;; esac\n");
  // The script is started as a program, which needs the execute permission.
  fs::permissions(board.host("C:\\SCAN\\TBSCAN"), fs::perms::owner_all);
}

void make_sweep_board(const TestBoard& board, const std::string& file_mode, SweepScanner scanner) {
  for (const char* dir : {"C:\\BBS", "C:\\IN", "C:\\ARC", "C:\\SCAN", "C:\\ND", "C:\\LOGS", "C:\\FILES\\GAMES",
                          "C:\\FILES\\NODELIST", "C:\\FILES\\UTILS"}) {
    board.make_dirs(dir);
  }
  // The second value is the area's number in the file base: 1 for GAMES, 2 for UTILS and none for
  // NODELIST.
  board.write_config("C:\\BBS", sweep_settings(file_mode),
                     {{"GAMES", "1", "", "C:\\FILES\\GAMES"},
                      {"NODELIST", "", "", "C:\\FILES\\NODELIST"},
                      {"UTILS", "2", "", "C:\\FILES\\UTILS"}});
  write_test_signatures(board, "C:\\SCAN");
  if (scanner == SweepScanner::clamscan) write_clamscan_tbscan(board);
  // The imports come after write_config because they name areas by the numbers configured there,
  // and rafile starts in C:\BBS.
  import_old_releases(board, "C:\\FILES\\GAMES", "1", {"OLD.TXT", "OLDGAME.LZH"});
  import_old_releases(board, "C:\\FILES\\UTILS", "2", {"TOOLS1.ZIP"});

  board.write_file("C:\\IN\\DIZ.ZIP", stored_zip({kDiz, kBody}));
  board.write_file("C:\\IN\\BARE.ZIP", stored_zip({kBody}));
  board.write_file("C:\\IN\\NEW.TXT", std::string(500, 't'));
  board.write_file("C:\\IN\\TOOLS.ARJ", arj_tools());
  board.write_file("C:\\IN\\ELSE.ZIP", stored_zip({{"ELSE.TXT", "for an area that is not there", ""}}));
  board.write_file("C:\\IN\\NEWGAME.LZH", lzh_game());
  board.write_file("C:\\IN\\NODEDIFF.A25", arj_nodediff());
  board.write_file("C:\\IN\\EICAR.ZIP", stored_zip({{"EICAR.COM", kEicar, ""}}));
  // Kept in a variable because the keyword TIC at the end states the size and CRC of these same
  // bytes.
  const std::string tools2 = stored_zip({{"TOOL.EXE", std::string(700, 'x'), ""}});
  board.write_file("C:\\IN\\tools2.zip", tools2);

  write_layout_tic(board, "B1.TIC", "DIZ.ZIP", "", "GAMES");
  write_layout_tic(board, "B2.TIC", "BARE.ZIP", "", "GAMES");
  write_layout_tic(board, "B3.TIC", "NEW.TXT", "OLD.TXT", "GAMES");
  write_layout_tic(board, "B4.TIC", "GONE.ZIP", "", "GAMES");
  write_layout_tic(board, "B5.TIC", "TOOLS.ARJ", "", "GAMES");
  write_layout_tic(board, "B6.TIC", "ELSE.ZIP", "", "NOWHERE");
  write_layout_tic(board, "B7.TIC", "NEWGAME.LZH", "OLDGAME.LZH", "GAMES");
  write_layout_tic(board, "B8.TIC", "NODEDIFF.A25", "", "NODELIST");
  write_layout_tic(board, "B9.TIC", "EICAR.ZIP", "", "GAMES");
  // Cut short by a Ctrl-Z in its middle: it cannot be read.
  board.write_file("C:\\IN\\BA.TIC", "File NEW.TXT\r\nDesc \x1a cut\r\n");
  // Here Size and Crc are the real values of tools2.zip, unlike the Crc 0 of the other TICs. The
  // pattern tools1.* is in lower case while the release on the board is TOOLS1.ZIP, so a match has
  // to ignore case.
  board.write_file("C:\\IN\\0f3a9b12.tic", "Area UTILS\nFile tools2.zip\nReplaces tools1.*\nDesc Tools two\n"
                                           "From 2:5020/1\nSize " + std::to_string(tools2.size()) +
                                               "\nCrc " + crc32_hex(tools2) + "\n");
}

namespace {

// Reads the whole file into memory. A file that cannot be opened gives the CRC of no bytes, not an
// error.
std::string file_crc(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return crc32_hex(bytes.str());
}

std::string dump_table(sqlite3* db, const std::string& table) {
  // An entry's date is its file's, which differs from board to board.
  const std::string columns = table == "files" ? "area, name, dos_dir, size, uploader, hex(description)" : "*";
  // Rows are sorted by the first column, and in "files" by name within an area, so the order of
  // insertion does not show. The description is read as hex because a line break inside it would
  // split the row when differences cuts the text into lines.
  sqlite3_stmt* statement = nullptr;
  std::string text = "[" + table + "]\n";
  if (sqlite3_prepare_v2(db, ("SELECT " + columns + " FROM \"" + table + "\" ORDER BY 1" + (table == "files" ? ", 2" : "")).c_str(), -1,
                         &statement, nullptr) != SQLITE_OK) {
    // Finalizing a null statement does nothing, so this holds when preparing failed. The text
    // returned makes the failure visible as a difference from a board whose table could be read.
    sqlite3_finalize(statement);
    return text + "cannot be read\n";
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      const unsigned char* value = sqlite3_column_text(statement, i);
      // SQL NULL is written as the word, since a std::string cannot be built from a null pointer.
      // The values 1, NULL and x give "1|NULL|x".
      text += (i ? "|" : "") + std::string(value ? reinterpret_cast<const char*>(value) : "NULL");
    }
    text += "\n";
  }
  sqlite3_finalize(statement);
  return text;
}

// Gives the first column of the first row as text. A failed query, no row and a NULL all give an
// empty string, which as an integrity result differs from "ok".
std::string single_answer(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  std::string answer;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* value = sqlite3_column_text(statement, 0);
    if (value) answer = reinterpret_cast<const char*>(value);
  }
  sqlite3_finalize(statement);
  return answer;
}

// The tables of the file base and its integrity, read without changing
// anything (the log of a killed program is not folded in).
void read_file_base(const std::string& path, BoardState& state) {
  sqlite3* db = nullptr;
  // A missing file is caught before SQLite is asked, and `db` is then still null, which
  // sqlite3_close accepts. After a failed open the handle may exist and has to be closed all the
  // same. In both cases file_base stays empty.
  if (!fs::exists(path) ||
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    state.integrity = "cannot open";
    return;
  }
  state.integrity = single_answer(db, "PRAGMA integrity_check");
  // The names are collected and the statement finalized before any table is dumped. Sorting by
  // name puts the tables in the same order for each board.
  std::vector<std::string> tables;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1,
                         &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
  }
  sqlite3_finalize(statement);
  for (const std::string& table : tables) state.file_base += dump_table(db, table);
  sqlite3_close(db);
}

}  // namespace

BoardState state_of(const TestBoard& board) {
  BoardState state;
  const fs::path drive = board.host("C:\\");
  for (auto it = fs::recursive_directory_iterator(drive); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = fs::relative(it->path(), drive).string();
    // The slash matters: a name such as LOGS2 is not skipped and is compared like the rest.
    if (name == "LOGS" || name.starts_with("LOGS/")) continue;
    // Links are tested first because is_directory follows them: a link to a directory would
    // otherwise be recorded as "dir".
    if (it->is_symlink()) {
      state.entries[name] = "link";
    } else if (it->is_directory()) {
      state.entries[name] = "dir";
    } else if (name == "BBS/FILEBASE.DB") {
      continue;  // read by its tables below
    } else if (name.starts_with("BBS/FILEBASE.DB-")) {
      state.entries[name] = "size " + std::to_string(it->file_size());  // SQLite's log and index
    } else {
      // For NEW.TXT, as make_sweep_board writes it, this is "500 " and the CRC of its 500 bytes.
      state.entries[name] = std::to_string(it->file_size()) + " " + file_crc(it->path());
    }
  }
  read_file_base(board.host("C:\\BBS\\FILEBASE.DB"), state);
  return state;
}

std::string differences(const BoardState& expected, const BoardState& found) {
  std::string text;
  // This pass finds what is missing or changed; the next looks only for names that `expected`
  // lacks, so a changed entry is reported once.
  for (const auto& [name, what] : expected.entries) {
    const auto there = found.entries.find(name);
    if (there == found.entries.end()) {
      text += "missing " + name + " (" + what + ")\n";
    } else if (there->second != what) {
      text += "changed " + name + ": " + what + " -> " + there->second + "\n";
    }
  }
  for (const auto& [name, what] : found.entries) {
    if (!expected.entries.count(name)) text += "left over " + name + " (" + what + ")\n";
  }
  if (expected.file_base != found.file_base) {
    const std::vector<std::string> want = split_lines(expected.file_base, "\n");
    const std::vector<std::string> have = split_lines(found.file_base, "\n");
    // A row is looked up as a whole line. One changed column therefore gives two lines: the old
    // row as "lacks" and the new one as "holds".
    for (const std::string& line : want) {
      if (std::find(have.begin(), have.end(), line) == have.end()) text += "file base lacks " + line + "\n";
    }
    for (const std::string& line : have) {
      if (std::find(want.begin(), want.end(), line) == want.end()) text += "file base holds " + line + "\n";
    }
  }
  if (found.integrity != expected.integrity) text += "integrity_check: " + found.integrity + "\n";
  return text;
}

}  // namespace dromlex::testing
