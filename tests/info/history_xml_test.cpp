/*
 * Checks that history read from the XML form of the history file shows the same lines as the
 * line-based dat form, then tests the parts beneath that view one by one. The fixture's history()
 * goes through show_dat_block with one InfoFileCache kept for the whole test, so the cache's build
 * count shows how often a file was indexed. HistoryDatIndex::build_xml maps upper-cased system
 * names to the byte range of their whole entry element. history_xml_entry_as_dat turns one such
 * element into dat text beginning "$bio", and is_history_xml picks the form to read from the file
 * name.
 */
#include "info/history_xml.h"

#include <gtest/gtest.h>

#include <sstream>

#include "info/game_information.h"
#include "support/test_support.h"

namespace tav {
namespace {

using Lines = std::vector<std::string>;

// The same four entries as history.xml and as history.dat, the way the
// history file's makers publish both.
const std::string kHistoryXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<history version=\"2.51\" date=\"2022-12-30\">\n"
    "\t<entry>\n"
    "\t\t<systems>\n"
    "\t\t\t<system name=\"pacman\" />\n"
    "\t\t\t<system name=\"puckman\" />\n"
    "\t\t\t<system name=\"pacmanf\" />\n"
    "\t\t</systems>\n"
    "\t\t<text>\n"
    "Pac-Man (c) 1980 Namco &amp; Midway.\n"
    "\n"
    "- TRIVIA -\n"
    "\n"
    "Toru Iwatani &lt;designer&gt; said &quot;Puck&quot; &#233;t&#xE9; \xE2\x80\x94 hungry.\n"
    "\n"
    "Sources:\n"
    "Arcade flyer.\n"
    "\t\t</text>\n"
    "\t</entry>\n"
    "\t<entry>\n"
    "\t\t<software>\n"
    "\t\t\t<item list=\"a2600\" name=\"galaga\" />\n"
    "\t\t</software>\n"
    "\t\t<text>Galaga for the 2600: never a MAME game.</text>\n"
    "\t</entry>\n"
    "\t<entry>\n"
    "\t\t<systems>\n"
    "\t\t\t<system name=\"mspacman\" />\n"
    "\t\t</systems>\n"
    "\t\t<software>\n"
    "\t\t\t<item list=\"a2600\" name=\"mspacman\" />\n"
    "\t\t\t<item list=\"nes\" name=\"mspacman\" />\n"
    "\t\t\t<item list=\"a2600\" name=\"mspacmn2\" />\n"
    "\t\t</software>\n"
    "\t\t<text><![CDATA[Ms. Pac-Man <1981>.]]></text>\n"
    "\t</entry>\n"
    "\t<entry>\n"
    "\t\t<systems>\n"
    "\t\t\t<system name=\"galaga\" />\n"
    "\t\t\t<system name=\"MSPACMAN\" />\n"
    "\t\t</systems>\n"
    "\t\t<text>Galaga (c) 1981 Namco.</text>\n"
    "\t</entry>\n"
    "</history>\n";

// Holds kHistoryXml's four entries in dat form with CR LF line ends. System names follow "$info=",
// and each software list gets one "$list=" line holding all its items. "$bio" opens the text and
// "$end" closes it. The XML's entities appear here as the plain characters they decode to.
const std::string kHistoryDat =
    "## the same entries in history.dat\r\n"
    "$info=pacman,puckman,pacmanf,\r\n"
    "$bio\r\n"
    "\r\n"
    "Pac-Man (c) 1980 Namco & Midway.\r\n"
    "\r\n"
    "- TRIVIA -\r\n"
    "\r\n"
    "Toru Iwatani <designer> said \"Puck\" \xC3\xA9t\xC3\xA9 \xE2\x80\x94 hungry.\r\n"
    "\r\n"
    "Sources:\r\n"
    "Arcade flyer.\r\n"
    "$end\r\n"
    "$a2600=galaga,\r\n"
    "$bio\r\n"
    "Galaga for the 2600: never a MAME game.\r\n"
    "$end\r\n"
    "$info=mspacman,\r\n"
    "$a2600=mspacman,mspacmn2,\r\n"
    "$nes=mspacman,\r\n"
    "$bio\r\n"
    "Ms. Pac-Man <1981>.\r\n"
    "$end\r\n"
    "$info=galaga,MSPACMAN,\r\n"
    "$bio\r\n"
    "Galaga (c) 1981 Namco.\r\n"
    "$end\r\n";

class HistoryXmlTest : public test::ProgramTest {
protected:
    // Returns the lines show_dat_block gives for romname in the file at file, with parent used as
    // the tests below show; note that show_dat_block takes parent before romname.
    Lines history(const std::string& file, const std::string& romname,
                  const std::string& parent = "") {
        Lines lines;
        show_dat_block(*ctx, cache, DatFile::history, lines, parent, romname, file, false);
        return lines;
    }
    // Kept across calls within one test, so repeated lookups in the same file reuse its index
    // instead of reading the file again.
    InfoFileCache cache;
};

TEST_F(HistoryXmlTest, GivesTheSameTextAsTheDatForm) {
    folder.write("mame/history.xml", kHistoryXml);
    folder.write("mame/history.dat", kHistoryDat);
    // Every name of a several-system entry, an entry with systems and
    // software, a name that a software-only entry names first, the parent
    // road, and a game without an entry.
    const struct {
        const char* romname;
        const char* parent;
    } cases[] = {{"pacman.zip", ""},   {"puckman.zip", ""},   {"PACMANF.ZIP", ""},
                 {"mspacman.zip", ""}, {"galaga.zip", ""},    {"pacmanjp.zip", "puckman"},
                 {"xyz.zip", ""},      {"xyz.zip", "nothing"}};
    // Each case is read from both files and the results must match line for line; PACMANF.ZIP
    // shows names match ignoring letter case, and pacmanjp.zip has no entry of its own, so its
    // parent's is shown.
    for (const auto& c : cases) {
        const Lines fromDat = history("mame/history.dat", c.romname, c.parent);
        // Not const, because the not-found line names the file searched: only that first line is
        // changed, swapping the first "history.xml" (11 characters) for "history.dat" so it equals
        // the dat message.
        Lines fromXml = history("mame/history.xml", c.romname, c.parent);
        // The not-found line names the file the setting points at.
        if (!fromXml.empty() && fromXml[0].find("history.xml") != std::string::npos)
            fromXml[0].replace(fromXml[0].find("history.xml"), 11, "history.dat");
        EXPECT_EQ(fromXml, fromDat) << c.romname;
    }
    // Eight cases on two files make sixteen lookups, yet each file is indexed once; a higher count
    // would mean the cache rebuilt an index.
    EXPECT_EQ(cache.builds(), 2);
}

TEST_F(HistoryXmlTest, EntriesReadAsTheirDatForm) {
    // Written as History.XML but looked up as history.xml, so the file is found ignoring letter
    // case.
    folder.write("mame/History.XML", kHistoryXml);
    // puckman.zip is only the second name of the first entry, yet the shown list holds all three
    // names, ending in a comma as the "$info=" line does.
    EXPECT_EQ(history("mame/history.xml", "puckman.zip"),
              (Lines{kHistoryBanner, "MAME Game Rom Filenames: pacman,puckman,pacmanf,", "",
                     "Game Biography: -", "Pac-Man (c) 1980 Namco & Midway.", "- TRIVIA -",
                     // Entities decoded; the text is UTF-8, as history.dat's is today.
                     "Toru Iwatani <designer> said \"Puck\" \xC3\xA9t\xC3\xA9 \xE2\x80\x94 hungry.",
                     "", "Sources:", "", "Arcade flyer."}));
    // The software lists stand as history.dat has them, each list once.
    EXPECT_EQ(
        history("mame/history.xml", "mspacman.zip"),
        (Lines{kHistoryBanner, "MAME Game Rom Filenames: mspacman,", "$a2600=mspacman,mspacmn2,",
               "$nes=mspacman,", "", "Game Biography: -", "Ms. Pac-Man <1981>."}));
    // Software items never name a MAME game: galaga is found by its system entry.
    EXPECT_EQ(history("mame/history.xml", "galaga.zip").at(4), "Galaga (c) 1981 Namco.");
}

TEST_F(HistoryXmlTest, DeclaredEncodingAndEntitiesOfTheDocumentType) {
    // Text in another declared encoding reaches the box as UTF-8; entities
    // declared in the file's own document type are decoded too.
    folder.write("mame/history.xml",
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                 "<!DOCTYPE history [<!ENTITY maker \"Namco\">]>\n"
                 "<history><entry><systems><system name=\"dkong\"/></systems>"
                 "<text>Caf\xE9 by &maker;.</text></entry></history>\n");
    // The ISO-8859-1 byte \xE9 must come out as the two UTF-8 bytes \xC3\xA9, and &maker; as the
    // text the document type declares for it.
    EXPECT_EQ(history("mame/history.xml", "dkong.zip"),
              (Lines{kHistoryBanner, "MAME Game Rom Filenames: dkong,", "", "Game Biography: -",
                     "Caf\xC3\xA9 by Namco."}));
}

TEST_F(HistoryXmlTest, AFileCutShortKeepsTheEntriesBeforeTheCut) {
    // Cut inside the mspacman entry: the pacman entry is whole; mspacman's
    // entry, like a history.dat entry without "$end", is not found, so its
    // parent's follows, or the not-found lines.
    const std::string cut = kHistoryXml.substr(0, kHistoryXml.find("Ms. Pac-Man"));
    folder.write("mame/history.xml", cut);
    EXPECT_EQ(history("mame/history.xml", "pacman.zip").at(0), kHistoryBanner);
    EXPECT_EQ(history("mame/history.xml", "mspacman.zip", "puckman").at(0),
              "*** HISTORY.DAT INFORMATION FOR PARENT ROM PUCKMAN ***");
    EXPECT_EQ(history("mame/history.xml", "mspacman.zip").at(0),
              "The History.dat file \"mame/history.xml\" does not have an entry for "
              "mspacman.zip, so no historical information can be displayed.");
}

TEST(HistoryXmlIndex, EntriesOfAStream) {
    const struct {
        const char* name;
        std::string xml;
        std::vector<std::string> found;
        std::vector<std::string> missing;
    } cases[] = {
        {"whole document", kHistoryXml, {"PACMAN", "PUCKMAN", "MSPACMAN", "GALAGA"}, {"A2600", ""}},
        // A broken element ends the reading there; what came before stays.
        {"broken after the first entry",
         "<history><entry><systems><system name=\"a\"/></systems></entry><entry><system "
         "name=\"b\"/></entry><entry><systems <system name=\"c\"/></entry>",
         {"A", "B"},
         {"C"}},
        {"no root closed", "<history><entry><system name=' d '/></entry>", {"D"}, {}},
        {"not XML at all", "$info=pacman,\n$bio\nPac\n$end\n", {}, {"PACMAN"}},
        {"empty", "", {}, {""}},
        {"systems without names",
         "<history><entry><system/><system name=''/></entry></history>",
         {},
         {""}},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.xml);
        // Ranges are byte offsets into the stream. Per the cases, keys are upper-cased and trimmed
        // (' d ' gives D), and software items and empty names give no key. An entry counts even
        // when its system is not inside systems. Reading stops at the first broken element but
        // keeps the entries before it, whether or not the root is closed.
        const auto index = HistoryDatIndex::build_xml(in);
        for (const auto& key : c.found) {
            const auto range = index.find(key);
            ASSERT_TRUE(range.has_value()) << c.name << ": " << key;
            // begin is inclusive and end exclusive, so the substring must be the whole element
            // from "<entry>" to "</entry>".
            const std::string element = c.xml.substr(range->begin, range->end - range->begin);
            EXPECT_EQ(element.rfind("<entry>", 0), 0u) << c.name;
            EXPECT_TRUE(element.ends_with("</entry>")) << c.name;
        }
        for (const auto& key : c.missing) EXPECT_FALSE(index.find(key).has_value()) << c.name;
    }
}

TEST(HistoryXmlEntry, ElementsThatAreNotWellFormedGiveNothing) {
    // With an empty first argument, a well-formed entry gives "$bio", a newline and the decoded
    // text. An undeclared entity such as &nbsp;, an unclosed element or empty input gives no value
    // at all, not a partial text.
    EXPECT_EQ(history_xml_entry_as_dat("", "<entry><text>a &amp; b</text></entry>"), "$bio\na & b");
    EXPECT_FALSE(history_xml_entry_as_dat("", "<entry><text>a &nbsp; b</text></entry>"));
    EXPECT_FALSE(history_xml_entry_as_dat("", "<entry><text>cut"));
    EXPECT_FALSE(history_xml_entry_as_dat("", ""));
}

TEST(HistoryXmlName, ChosenByTheFileNamesEnding) {
    // The choice rests on the name's ending with letter case ignored; "/mame/xml" and "xml" end in
    // the letters xml with no dot before them and are not taken.
    EXPECT_TRUE(is_history_xml("/mame/history.xml"));
    EXPECT_TRUE(is_history_xml("HISTORY.XML"));
    EXPECT_FALSE(is_history_xml("/mame/history.dat"));
    EXPECT_FALSE(is_history_xml("/mame/xml"));
    EXPECT_FALSE(is_history_xml("xml"));
}

}  // namespace
}  // namespace tav
