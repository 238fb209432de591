/*
 * Holds the help texts of the settings form and shows them one full-screen page at a time. Each
 * page is an array of positioned, coloured pieces of text, and show_page draws whichever array it
 * is given, waits for a key and leaves the screen blank. show_help gets from a form line to its
 * array through help_page_for_line, which lets the second external utility's lines share the first
 * one's pages; the page on using the form itself is passed to show_page directly. No state is kept
 * between calls, but the form is gone from the screen afterwards, so the caller has to draw it
 * again.
 */
#include "config_tool/help_pages.h"

#include <span>
#include <stdexcept>
#include <string>

namespace dromlex {
namespace {

// Colours of a page's texts.
constexpr int kBody = 2;     // green: the explanation
// Found only on the pages of lines that take a fixed set of answers. The pages of the free-text
// lines (4, 10, 12, 13 and 15 to 17) go straight from the explanation to the prompt.
constexpr int kUse = 12;     // light red: "Use:"
constexpr int kAnswer = 15;  // bright white: the answers the line takes
// The last text of every page has this colour, and show_page sets no other after it. A caller that
// draws next should therefore choose its own colour first.
constexpr int kPrompt = 14;  // yellow: the continuation prompt

// A row and column of kAfter: the text follows the previous one directly.
constexpr int kAfter = 0;

// One piece of a page, printed in a single colour. A row that changes colour halfway is made of
// several pieces, the later ones with kAfter as their row. Order within the array matters for
// those, because they start wherever the piece before them ended.
struct HelpText {
  // Rows and columns count from 1, which leaves 0 free to serve as kAfter. Only the row is tested
  // for it; the column of a following text is ignored.
  int row;
  int col;
  int colour;
  // Printed exactly as it stands, so the blanks at either end are part of the layout. On page 1
  // the three pieces of row 13 have 6, 23 and 27 characters, together 56, the same width as the
  // rows above them. When an answer is reworded, its padding has to change by as many blanks to
  // keep the prompt in place.
  const char* text;
};

// How the form is used.
constexpr HelpText kHelpOnHelp[] = {
    {2, 6, kBody, "Setting up a configuration file has never been easier than when using"},
    {3, 5, kBody, "DROMCFG.EXE.   DROMCFG.EXE will give you the oppertunity to painlessly"},
    {4, 5, kBody, "setup the configuration file needed by Dromlex, -or- you can use it to"},
    {5, 5, kBody, "edit a previously created DROMLEX.CFG file.   Although the DROMLEX.CFG"},
    {6, 5, kBody, "file can be edited from inside your favorite text-editor,  DROMCFG.EXE"},
    {7, 5, kBody, "can be used to edit the .CFG file by those of you who prefer to."},
    {8, 6, kBody, "Just use your Cursor Up and Cursor Down key to highlight the line you"},
    {9, 5, kBody, "would like to edit, then,  hit the enter key to edit that line.   Once"},
    {10, 5, kBody, "you've entered the information  you'd like on that line,  just hit the"},
    {11, 5, kBody, "enter key once more  to save  the change.   Then use  your Cursor keys"},
    {12, 5, kBody, "again as above, to highlight the next line you'd like to edit,  and so"},
    {13, 5, kBody, "on."},
    {14, 6, kBody, "Just as with this Help file,  there is a Help file that describes the"},
    {15, 5, kBody, "purpose of each line,  and what  you can enter  on these lines.   Each"},
    {16, 5, kBody, "Help file is  accessible while you are  sitting on a highlighted line,"},
    {17, 5, kBody, "and -not- while you are sitting at an input prompt.   If you need help"},
    {18, 5, kBody, "with that particular line and you are sitting at an input prompt, just"},
    {19, 5, kBody, "hit the enter key to back out of the input prompt, then hit  `F1'  for"},
    {20, 5, kBody, "help in that area."},
    {kAfter, kAfter, kPrompt, "                       ***** Any key continues *****"},
};

// Page 1, for line 1, `log_level`.
constexpr HelpText kPage1[] = {
    {10, 13, kBody, "  Dromlex affords you the oppertunity to specify 1 of 3 "},
    {11, 13, kBody, " logging levels.  They are: 0,  for minimal logging, 1, "},
    {12, 13, kBody, " for verbose logging and 2, for maximum logging."},
    {13, 13, kUse, " Use: "},
    {kAfter, kAfter, kAnswer, "0, 1, or 2.            "},
    {kAfter, kAfter, kPrompt, " *** Any key continues *** "},
};

// Page 2, for line 2, `file_mode`.
constexpr HelpText kPage2[] = {
    {9, 13, kBody, "  Dromlex will run in  Copy or Delete mode.   Copy mode "},
    {10, 13, kBody, " leaves the TICs and new files in the inbound directory "},
    {11, 13, kBody, " after processing,  while Delete mode removes  the TICs "},
    {12, 13, kBody, " and new files from the inbound directory after proces- "},
    {13, 13, kBody, " sing.  Be sure to use  Copy mode if you  send files to "},
    {14, 13, kBody, " downlinks."},
    {kAfter, kAfter, kUse, " Use: "},
    {kAfter, kAfter, kAnswer, "Copy or Delete."},
    {kAfter, kAfter, kPrompt, " ** Any key continues ** "},
};

// Page 3, for line 3, `virus_scanner`.
constexpr HelpText kPage3[] = {
    {8, 10, kBody, " Dromlex will call one of two virus scanners,  if enabled,  to"},
    {9, 10, kBody, "perform a scan of all  incoming compressed files for  viruses."},
    {10, 10, kBody, "The two  scanners  supported  by Dromlex  are  TBScan.Exe  and"},
    {11, 10, kBody, "F-Prot.Exe. TBAV enables virus scanning with TBScan.Exe. FPROT"},
    {12, 10, kBody, "enables virus  scanning with F-Prot.Exe.   NONE disables virus"},
    {13, 10, kBody, "scanning all together. "},
    {kAfter, kAfter, kUse, "Use: "},
    {kAfter, kAfter, kAnswer, "TBAV, FPROT, or NONE.             "},
    {14, 10, kPrompt, "                  *** Any key continues ***                   "},
};

// Page 4, for line 4, `scanner_path`.
constexpr HelpText kPage4[] = {
    {11, 14, kBody, "  This is the full Drive:\\Path to your TBScan.Exe or "},
    {12, 14, kBody, " F-Prot.Exe virus scanning files. (Example: C:\\TBAV) "},
    {13, 14, kBody, " Be sure to specify full DRIVE:\\PATH.                "},
    {14, 14, kPrompt, "              *** Any key continues ***              "},
};

// Page 5, for line 5, `uploaded_by_enabled`.
constexpr HelpText kPage5[] = {
    {9, 11, kBody, "  Your RA Bbs allows you to specify who uploaded any given "},
    {10, 11, kBody, " file. Dromlex will let you  do this for each RA file area "},
    {11, 11, kBody, " it imports a  .TIC file to.   This particular line allows "},
    {12, 11, kBody, " you  to specify if this feature  is to be enabled or dis- "},
    {13, 11, kBody, " abled.  Y enables the Uploaded By feature, and N disables "},
    {14, 11, kBody, " it. "},
    {kAfter, kAfter, kUse, "Use: "},
    {kAfter, kAfter, kAnswer, "Y or N. "},
    {kAfter, kAfter, kPrompt, "        *** Any key continues ***        "},
};

// Page 6, for line 6, `remove_replaced`.
constexpr HelpText kPage6[] = {
    {10, 10, kBody, " .TIC files usually contain a `Replaces' line if the incoming"},
    {11, 10, kBody, "file is  an update to a  previous version.  Here is where you"},
    {12, 10, kBody, "tell Dromlex if you would like it to remove these  `Replaced'"},
    {13, 10, kBody, "files from your RA filebase or not. Y tells Dromlex to remove"},
    {14, 10, kBody, "them, and N tells Dromlex to leave them alone. "},
    {kAfter, kAfter, kUse, "Use: "},
    {kAfter, kAfter, kAnswer, "Y OR N.  "},
    {15, 10, kPrompt, "                  *** Any key continues ***                  "},
};

// Page 7, for line 7, `nodediff_enabled`.
constexpr HelpText kPage7[] = {
    {10, 10, kBody, " This is a little added feature for those of you who maintain"},
    {11, 10, kBody, "the entire FidoNet NodeList and get the weekly NodeDiff's. If"},
    {12, 10, kBody, "you specify Y here,  Dromlex will decompress your weekly Diff"},
    {13, 10, kBody, "into a directory you specify. N disables this feature.       "},
    {14, 10, kUse, "Use: "},
    {kAfter, kAfter, kAnswer, "Y or N."},
    {kAfter, kAfter, kPrompt, "            *** Any Key Continues ***            "},
};

// Page 8, for line 8, `nodediff_archiver`.
constexpr HelpText kPage8[] = {
    {10, 9, kBody, " Here's where you tell Dromlex which compression method is used"},
    {11, 9, kBody, "on your weekly FidoNet NodeDiff. The following are supported by"},
    {12, 9, kBody, "Dromlex: PKUnpak.Exe, PKUnzip.Exe, and Arj.Exe.                "},
    {13, 9, kUse, "Use: "},
    {kAfter, kAfter, kAnswer, "PKUNPAK, PKUNZIP, or ARJ."},
    {kAfter, kAfter, kPrompt, "       *** Any Key continues ***  "},
};

// Page 9, for line 9, `nodediff_delete`.
constexpr HelpText kPage9[] = {
    {9, 8, kBody, " Dromlex affords you the oppertunity to specify whether you want"},
    {10, 8, kBody, "your weekly NodeDiff to be deleted after it is decompressed,  or"},
    {11, 8, kBody, "left to be moved  to a specified directory.   This option is for"},
    {12, 8, kBody, "those of you who  like to make the  NodeDiffs available  to your"},
    {13, 8, kBody, "callers, or those of you who have to send the NodeDiffs to down-"},
    {14, 8, kBody, "links.  Y = delete NodeDiff & N = leave NodeDiff (do not delete)"},
    {15, 8, kUse, "Use: "},
    {kAfter, kAfter, kAnswer, "Y or N. "},
    {kAfter, kAfter, kPrompt, "           *** Any key continues ***              "},
};

// Page 10, for line 10, `nodediff_dir`.
constexpr HelpText kPage10[] = {
    {11, 8, kBody, " This is simply the full DRIVE:\\DIRECTORY you would like Dromlex"},
    {12, 8, kBody, "to decompress your weekly FidoNet NodeDiff to (i.e., C:\\FD\\NODE)"},
    {13, 8, kBody, "Please be sure to specify the full DRIVE:\\DIRECTORY.            "},
    {14, 8, kPrompt, "                  *** Any key continues ***                     "},
};

// Page 11, for line 11, `import_file_id_diz`.
constexpr HelpText kPage11[] = {
    {7, 8, kBody, " Today, there are many, many authors including file descriptions"},
    {8, 8, kBody, "within  the compressed  archives  they  are  releasing  known as"},
    {9, 8, kBody, "File_Id.Diz.   If you specify Y here,  then Dromlex  will search"},
    {10, 8, kBody, "every archive  it processes  for this  File_Id.Diz file,  and if"},
    {11, 8, kBody, "found,  Dromlex will use this for the new file's  description in"},
    {12, 8, kBody, "lieu of the description  contained in the  .TIC file  when calls"},
    {13, 8, kBody, "are made to RaFile.Exe to import. By default, Dromlex will still"},
    {14, 8, kBody, "import the description  line in the  .TIC file if no File_Id.Diz"},
    {15, 8, kBody, "is found. N disables this feature, and Dromlex will  -not-  look"},
    {16, 8, kBody, "for a File_Id.Diz. "},
    {kAfter, kAfter, kUse, "Use: "},
    {kAfter, kAfter, kAnswer, "Y or N."},
    {kAfter, kAfter, kPrompt, "     *** Any key continues ***   "},
};

// Page 12, for line 12, `archiver_path`.
constexpr HelpText kPage12[] = {
    {11, 10, kBody, " Here's where you tell Dromlex where it can find all of your "},
    {12, 10, kBody, "decompression programs (like PkUnpak.Exe,  PkUnzip.Exe,  and "},
    {13, 10, kBody, "Arj.Exe, for example).  Please be sure  to specify  the full "},
    {14, 10, kBody, "DRIVE:\\PATH (i.e., C:\\ARC).    "},
    {kAfter, kAfter, kPrompt, "*** Any key continues ***     "},
};

// Page 13, for line 13, `inbound_path`.
constexpr HelpText kPage13[] = {
    {11, 10, kBody, " Here's where you tell Dromlex where it can find all of your "},
    {12, 10, kBody, "inbound .TIC's and new files.  Please be sure to specify the "},
    {13, 10, kBody, "full DRIVE:\\PATH (i.e.,C:\\FD\\INBOUND)."},
    {kAfter, kAfter, kPrompt, " * Any key continues * "},
};

// Page 14, for line 14, `ext1_enabled`, also for line 18 (`ext2_enabled`).
constexpr HelpText kPage14[] = {
    {9, 10, kBody, " Dromlex allows you to call up to (2) External Utilities right"},
    {10, 10, kBody, "before Dromlex terminates execution. This feature is ideal for"},
    {11, 10, kBody, "calling RaFile.Exe to sort your filebase after Dromlex is done"},
    {12, 10, kBody, "processing .TICs for example, or,  for calling Tick to process"},
    {13, 10, kBody, "files for  downlinks.   These are merely  examples.   There is"},
    {14, 10, kBody, "really no known limitation to what you use here.  Specify Y on"},
    {15, 10, kBody, "this line if you wish to enable this particular external util."},
    {16, 10, kBody, "Specify N if you don't wish to use it. "},
    {kAfter, kAfter, kUse, "Use: "},
    {kAfter, kAfter, kAnswer, "Y or N.           "},
    {17, 10, kPrompt, "                   *** Any Key Continues ***                  "},
};

// Page 15, for line 15, `ext1_path`, also for line 19 (`ext2_path`).
constexpr HelpText kPage15[] = {
    {11, 9, kBody, " Dromlex needs to know where to find your External Utility. You"},
    {12, 9, kBody, "should specify the full  DRIVE:\\PATH  to this External Utility."},
    {13, 9, kBody, "(i.e., C:\\RA\\UTILS)"},
    {kAfter, kAfter, kPrompt, "          *** Any key contnues ***          "},
};

// Page 16, for line 16, `ext1_name`, also for line 20 (`ext2_name`).
constexpr HelpText kPage16[] = {
    {11, 9, kBody, " This is where you put the name of your External Utility.   You"},
    {12, 9, kBody, "should specify the full FILENAME + the EXTENSION  on this line."},
    {13, 9, kBody, "(i.e., RAFILE.EXE)"},
    {kAfter, kAfter, kPrompt, "          *** Any key continues ***           "},
};

// Page 17, for line 17, `ext1_args`, also for line 21 (`ext2_args`).
constexpr HelpText kPage17[] = {
    {11, 9, kBody, " Specify here  the command - line  arguments and  switches your"},
    {12, 9, kBody, "External Utility needs to operate properly.   Just simply enter"},
    {13, 9, kBody, "these as explained in your External Utility's documentation. If"},
    {14, 9, kBody, "your Utility needs no command - line arguments, then just leave"},
    {15, 9, kBody, "this field blank.          "},
    {kAfter, kAfter, kPrompt, "*** Any key continues ***          "},
};
// The field pages, page n at index n - 1.
constexpr std::span<const HelpText> kFieldPages[] = {
    kPage1,  kPage2,  kPage3,  kPage4,  kPage5,  kPage6,  kPage7,  kPage8,  kPage9,
    kPage10, kPage11, kPage12, kPage13, kPage14, kPage15, kPage16, kPage17,
};

constexpr int kFormLines = 21;
// The second external utility's lines (18-21) lie this far after the
// first one's (14-17), whose pages they share.
constexpr int kSecondUtilityOffset = 4;

// Draws the page on a cleared screen, waits for any key and clears again.
void show_page(Tool& tool, std::span<const HelpText> page) {
  Screen& screen = tool.screen;
  screen.set_colour(kBody, 0);
  screen.clear();
  for (const HelpText& text : page) {
    // Skipping the locate is what joins pieces on one row. On page 1 " Use: " starts at column 13
    // and is six characters long, so the answer follows at column 19 and, being 23 characters
    // long, puts the prompt at column 42. The first text of a page needs a real row, as there is
    // no earlier text for it to follow.
    if (text.row != kAfter) screen.locate(text.row, text.col);
    // Set anew for each text, including those that follow on the same row, since a change of
    // colour is the reason such a row is split.
    screen.set_colour(text.colour, 0);
    screen.print(text.text);
  }
  // The key itself is thrown away, so cursor and function keys end the page just as letters do,
  // and the key that closes the help does nothing else in the form. If the wait ends in an
  // exception, the clear below is skipped and the page stays on the screen.
  tool.keyboard.wait();
  // Removes the whole page, including rows that the form may not write to, so that no help text
  // shows through when the caller draws the form again.
  screen.clear();
}

}  // namespace

// Turns a form line (1 to 21) into a page number (1 to 17). Page numbers count from 1 like the
// lines, so a caller that indexes kFieldPages has to subtract 1.
int help_page_for_line(int line) {
  if (line < 1 || line > kFormLines) {
    throw std::out_of_range("no form line " + std::to_string(line));
  }
  return line > static_cast<int>(std::size(kFieldPages)) ? line - kSecondUtilityOffset : line;
}

// This page belongs to no form line. It is therefore kept out of kFieldPages, where an extra entry
// would shift the page numbers or raise the count that help_page_for_line compares with.
void show_help_on_help(Tool& tool) { show_page(tool, kHelpOnHelp); }

void show_help(Tool& tool, int current_line) {
  show_page(tool, kFieldPages[help_page_for_line(current_line) - 1]);
}

}  // namespace dromlex
