// The RTF reader: one pass over the bytes with a stack of group states. Text
// of the body goes to a QTextCursor in runs of equal character format;
// paragraph formats are set when their paragraph ends (RTF gives them at any
// point before \par). Tables of fonts, colours and lists are read into maps
// the body refers to; every other destination is read as body text when it
// is not known to be skippable, as RTF readers are expected to do.
#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfPicture.h"

#include "platform/text/Cp1252.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <algorithm>
#include <atomic>

namespace Rtf {

namespace {

// RTF measures in twips, 1440 to the inch; at 96 pixels to the inch that makes 15 twips a pixel,
// so a left indent of 720 twips becomes 48 pixels.
constexpr double TwipsPerPixel = 15.0;
constexpr int MaxTwips = 31680;         // 22 inches, the widest page RTF describes
constexpr int MaxHalfPoints = 3276;     // 1638 points
constexpr int MaxTableEntries = 4096;   // fonts, colours, lists
constexpr int MaxTabs = 64;
constexpr int MaxWordLetters = 32;
// Digits after the tenth are consumed but not added to the parameter. Ten digits stay below 10^10,
// so the sum in run() cannot overflow a qint64.
constexpr int MaxDigits = 10;

// Where the content of a group goes. A nested group starts with the destination of the group
// around it, so Skip covers a whole subtree until the group that set it closes.
enum class Dest { Text, Skip, FontTable, ColorTable, Picture, ListTable, ListOverrides, Numbering };

enum class ListKind { None, Bullet, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

// The defaults are what \plain restores; 24 half-points are 12 points. text() compares whole
// CharStates to decide where a run ends, so a new field takes part in that through the defaulted
// operator==.
struct CharState {
    int font = -1;  // -1: the document's default font (\deff)
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false, hidden = false;
    int colour = 0;     // colour table index; 0 is automatic
    int highlight = 0;  // likewise; 0 none
    int vertical = 0;   // 1 raised, -1 lowered
    bool operator==(const CharState&) const = default;
};

// The defaults are what \pard restores. Lengths stay in twips here and become pixels in
// blockFormat(), except for tabs, which addTab() converts at once.
struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0;  // twips
    QList<QTextOption::Tab> tabs;
    // Set by \tqr, \tqc or \tqdec and used up by the next \tx, as RTF gives the type of a tab
    // before its position.
    QTextOption::TabType nextTab = QTextOption::LeftTab;
    ListKind list = ListKind::None;  // from \pn
    int listOverride = 0;            // \ls
    int listLevel = 0;               // \ilvl
};

// What an opening brace saves and the closing brace restores. push() copies the whole struct, so a
// change of format inside a group ends with that group.
struct State {
    Dest dest = Dest::Text;
    CharState chr;
    ParaState para;
    int uc = 1;
    ListKind numbering = ListKind::None;  // while reading \pn
    bool listGroup = false;               // the group of one \list of the list table
    bool pictureGroup = false;            // the group that began the picture
};

// Clamps while the value still has 64 bits, so a parameter such as 9999999999 ends at the upper
// bound instead of wrapping when it is narrowed.
int clampInt(qint64 v, int lo, int hi) { return int(std::clamp<qint64>(v, lo, hi)); }

// Maps the number of \levelnfc to a kind of list. A number without a case of its own gives
// Decimal, so the paragraph remains a list item; only 255 says that the level has no number.
ListKind kindOfLevel(int nfc)
{
    switch (nfc) {
    case 0: return ListKind::Decimal;
    case 1: return ListKind::UpperRoman;
    case 2: return ListKind::LowerRoman;
    case 3: return ListKind::UpperAlpha;
    case 4: return ListKind::LowerAlpha;
    case 23: return ListKind::Bullet;
    case 255: return ListKind::None;
    default: return ListKind::Decimal;
    }
}

// None would also give decimal here, but applyBlock() calls this only for paragraphs that are in a
// list.
QTextListFormat::Style listStyle(ListKind k)
{
    switch (k) {
    case ListKind::Bullet: return QTextListFormat::ListDisc;
    case ListKind::LowerAlpha: return QTextListFormat::ListLowerAlpha;
    case ListKind::UpperAlpha: return QTextListFormat::ListUpperAlpha;
    case ListKind::LowerRoman: return QTextListFormat::ListLowerRoman;
    case ListKind::UpperRoman: return QTextListFormat::ListUpperRoman;
    default: return QTextListFormat::ListDecimal;
    }
}

// Destinations whose content is not body text, skipped even without "\*".
bool skippedDestination(QByteArrayView w)
{
    // pntext and listtext hold the item's number or bullet as plain text. The QTextList made in
    // applyBlock() draws its own, so reading them would show the marker twice.
    static const char* const names[] = {
        "stylesheet", "info",    "header",  "headerl",  "headerr", "headerf",  "footer",     "footerl",
        "footerr",    "footerf", "footnote", "pntext",  "listtext", "fldinst", "nonshppict", "xe",
        "tc",         "txe",     "rxe",     "template", "revtbl",  "filetbl",  "annotation", "atnid",
        "atnauthor",  "do",      "private", "pnseclvl", "objdata", "themedata", "datastore"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return w == QByteArrayView(n); });
}

// Shared by the readers of the whole process, so two documents do not get the same picture name;
// atomic because they may be read on different threads. The first name is "rtfimage:1".
std::atomic<quint64> g_pictureNumber{0};

// Reads one document and is used once. run() splits the bytes into braces, control words, symbols
// and plain characters; controlWord(), controlSymbol(), hexByte() and byte() act on them according
// to the destination of the top state. Body characters collect in m_pending until flush() puts
// them at the cursor, and applyBlock() gives the current block its format and list when the
// paragraph ends. The tables are looked up at that moment, so they must come before the text that
// refers to them.
class Reader {
public:
    Reader(QTextDocument& doc, const Limits& limits) : m_doc(doc), m_limits(limits), m_cursor(&doc) {}

    bool run(QByteArrayView in);

private:
    State& top() { return m_stack.back(); }
    bool push();
    void pop();
    void controlWord(QByteArrayView word, bool hasParam, qint64 param);
    void controlSymbol(char c);
    void byte(char c);
    void hexByte(unsigned char b);
    void text(QChar c);
    void flush();
    void endParagraph();
    void applyBlock(const State& s);
    void finish();
    QTextCharFormat charFormat(const CharState& s) const;
    QTextBlockFormat blockFormat(const ParaState& p) const;
    ListKind listKind(const ParaState& p) const;
    void addTab(int twips);
    void finishPicture();

    QTextDocument& m_doc;
    const Limits& m_limits;
    QTextCursor m_cursor;
    std::vector<State> m_stack;
    bool m_ignorable = false;  // "\*" seen: the next word names an optional destination
    int m_skipChars = 0;       // characters still to drop after \u
    bool m_ended = false;      // the outer group closed
    bool m_faulty = false;

    // Body text not yet in the document, with the one character format it has. The format is a
    // copy, so later changes to the state stack do not alter text that is already waiting.
    QString m_pending;
    CharState m_pendingFormat;
    // Whether text or a picture went into the current block; if not, applyBlock() gives the empty
    // block a character format of its own.
    bool m_blockHasContent = false;
    // The list of the paragraph before, or null if that was no list item. The next paragraph joins
    // it only if its kind and left indent equal the two fields below.
    QTextList* m_list = nullptr;
    ListKind m_listKind = ListKind::None;
    int m_listLeft = 0;

    int m_defaultFont = 0;
    QHash<int, QString> m_fonts;
    // Number and raw bytes of the font table entry being read; the entry enters m_fonts at its
    // ";".
    int m_fontEntry = 0;
    QByteArray m_fontName;
    QList<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    // Tells an entry that names a colour, black included, from an empty one, which stands for the
    // automatic colour.
    bool m_colourGiven = false;
    QHash<int, QList<int>> m_lists;  // list id -> number format of each level
    QHash<int, int> m_overrides;     // \ls -> list id
    // Id and level formats of the \list being read. pop() stores them when its group closes,
    // because \listid may come after the levels.
    int m_listId = 0;
    QList<int> m_levels;
    int m_overrideId = 0;

    PictureData m_picture;
    // Sum of the encoded bytes of the pictures that reached finishPicture() complete, held against
    // the limit for the whole document.
    qint64 m_allPictureBytes = 0;
};

// Opens a group with a copy of the state around it. At the depth limit it returns false and run()
// stops there; what was read up to then stays in the document.
bool Reader::push()
{
    if (int(m_stack.size()) >= m_limits.groupDepth) {
        m_faulty = true;
        return false;
    }
    m_ignorable = false;
    State s = m_stack.empty() ? State{} : top();
    // These two marks make pop() store a list or insert a picture. Inherited, they would do so
    // again for each nested group, so they stay with the group that contains the word.
    s.listGroup = false;
    s.pictureGroup = false;
    m_stack.push_back(std::move(s));
    return true;
}

// Closes a group and does the work that had to wait for its end. It needs a non-empty stack: run()
// starts at a "{" and leaves its loop as soon as the outer group has closed.
void Reader::pop()
{
    if (m_stack.size() == 1)
        applyBlock(top());  // the last paragraph takes the formats in force at the end
    State popped = std::move(m_stack.back());
    m_stack.pop_back();
    // Called after the state is removed, since finishPicture() looks at the top state to see
    // whether the surrounding group is body text.
    if (popped.pictureGroup)
        finishPicture();
    if (popped.listGroup && m_listId != 0 && m_lists.size() < MaxTableEntries)
        m_lists.insert(m_listId, m_levels);
    if (m_stack.empty()) {
        m_ended = true;
        return;
    }
    // Only the outermost \pn group hands its kind to the paragraph. In
    // {\*\pn\pnlvlblt{\pntxtb\'B7}} the inner group closes with Numbering still on top and changes
    // nothing; the outer one then sets para.list to Bullet.
    if (popped.dest == Dest::Numbering && top().dest != Dest::Numbering)
        top().para.list = popped.numbering;
}

// Returns false when the input ends before the outer group closes or the groups are nested too
// deeply, though the text read so far is kept. Bytes after the closing brace of the outer group
// are not looked at.
bool Reader::run(QByteArrayView in)
{
    const qsizetype n = in.size();
    qsizetype i = 0;
    // Up to the first "{": blanks only.
    while (i < n && in[i] != '{')
        ++i;
    while (i < n && !m_ended) {
        const char c = in[i];
        if (c == '{') {
            ++i;
            m_skipChars = 0;
            if (!push())
                break;
            continue;
        }
        if (c == '}') {
            ++i;
            m_skipChars = 0;
            flush();
            pop();
            continue;
        }
        if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char d = in[i];
            if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                // A word longer than RTF allows is read whole and known by none of its names.
                const qsizetype start = i;
                while (i < n && ((in[i] >= 'a' && in[i] <= 'z') || (in[i] >= 'A' && in[i] <= 'Z')))
                    ++i;
                // The replacement "?" cannot equal a control word, as these consist of letters.
                // The word's parameter and blank are still consumed below, so they do not turn
                // into text.
                const QByteArrayView word =
                    i - start <= MaxWordLetters ? in.sliced(start, i - start) : QByteArrayView("?");
                bool negative = false, hasParam = false;
                qint64 param = 0;
                // A minus sign belongs to the word only with a digit after it; otherwise it stays
                // in the input as an ordinary character.
                if (i < n && in[i] == '-' && i + 1 < n && in[i + 1] >= '0' && in[i + 1] <= '9') {
                    negative = true;
                    ++i;
                }
                int digits = 0;
                while (i < n && in[i] >= '0' && in[i] <= '9') {
                    if (digits++ < MaxDigits)
                        param = param * 10 + (in[i] - '0');
                    hasParam = true;
                    ++i;
                }
                if (negative)
                    param = -param;
                // One blank ends a control word and is part of it; a second one is text.
                if (i < n && in[i] == ' ')
                    ++i;
                // Handled before the skipping of fallback characters and in any destination,
                // because the raw bytes may contain braces and backslashes. They must be stepped
                // over as a block or they would be taken for groups and words.
                if (word == "bin") {
                    // Raw bytes: never more than are left.
                    const qsizetype count = hasParam && param > 0 ? qsizetype(std::min<qint64>(param, n - i)) : 0;
                    if (m_skipChars > 0)
                        --m_skipChars;
                    else if (top().dest == Dest::Picture)
                        m_picture.appendRaw(in.sliced(i, count), m_limits.pictureBytes);
                    i += count;
                    continue;
                }
                if (m_skipChars > 0) {
                    --m_skipChars;
                    m_ignorable = false;
                    continue;
                }
                controlWord(word, hasParam, param);
                continue;
            }
            ++i;
            // \'hh gives one byte: \'e9 is 14 * 16 + 9 = 233. Reading stops at the first character
            // that is no hex digit, so one digit gives a byte of that value and none gives no
            // byte, though it still counts as a fallback character.
            if (d == '\'') {
                int value = 0, got = 0;
                while (got < 2 && i < n) {
                    const int h = QChar::fromLatin1(in[i]).isDigit() ? in[i] - '0'
                                  : (in[i] >= 'a' && in[i] <= 'f')   ? in[i] - 'a' + 10
                                  : (in[i] >= 'A' && in[i] <= 'F')   ? in[i] - 'A' + 10
                                                                      : -1;
                    if (h < 0)
                        break;
                    value = value * 16 + h;
                    ++got;
                    ++i;
                }
                if (m_skipChars > 0)
                    --m_skipChars;
                else if (got > 0)
                    hexByte((unsigned char)value);
                continue;
            }
            if (m_skipChars > 0) {
                --m_skipChars;
                continue;
            }
            controlSymbol(d);
            continue;
        }
        ++i;
        // Line ends and null bytes are layout of the file, not content, so they do not count as
        // fallback characters either. A break in the middle of a picture's hex digits is dropped
        // here too.
        if (c == '\r' || c == '\n' || c == '\0')
            continue;
        // "\*" applies to the word directly after it; a plain character in between cancels it.
        m_ignorable = false;
        if (m_skipChars > 0) {
            --m_skipChars;
            continue;
        }
        byte(c);
    }
    if (!m_ended)
        m_faulty = true;  // cut, or stopped by a limit
    finish();
    return !m_faulty;
}

// Words that choose a destination are tested first, then those of the current destination, then
// body formatting. A word without meaning in its place is ignored, and after "\*" it makes the
// group Skip.
void Reader::controlWord(QByteArrayView w, bool hasParam, qint64 param)
{
    if (m_stack.empty())
        return;
    State& s = top();
    // Taken and cleared at once, so the mark holds for this one word whichever return follows.
    const bool ignorable = m_ignorable;
    m_ignorable = false;
    if (s.dest == Dest::Skip)
        return;
    const int p = clampInt(param, -2147483647, 2147483647);
    // Switches such as \b are on without a parameter or with a nonzero one: \b and \b1 set bold,
    // \b0 ends it.
    const bool on = !hasParam || param != 0;

    // Destinations.
    if (w == "fonttbl") {
        s.dest = Dest::FontTable;
        return;
    }
    if (w == "colortbl") {
        s.dest = Dest::ColorTable;
        return;
    }
    if (w == "listtable") {
        s.dest = Dest::ListTable;
        return;
    }
    if (w == "listoverridetable") {
        s.dest = Dest::ListOverrides;
        return;
    }
    if (w == "pn") {
        // Only a \pn in body text numbers a paragraph. Decimal is the kind if the group names
        // none.
        s.dest = s.dest == Dest::Text ? Dest::Numbering : Dest::Skip;
        s.numbering = ListKind::Decimal;
        return;
    }
    if (w == "pict") {
        // A picture outside body text is skipped with its data, and m_picture is not touched.
        if (s.dest == Dest::Text) {
            s.dest = Dest::Picture;
            s.pictureGroup = true;
            m_picture = PictureData{};
        } else {
            s.dest = Dest::Skip;
        }
        return;
    }
    // Returning here comes before the test for "\*", so a group such as {\*\shppict keeps the
    // destination Text and the picture inside it is read.
    if (w == "shppict" || w == "shprslt" || w == "fldrslt" || w == "result")
        return;  // their content is read
    if (skippedDestination(w)) {
        s.dest = Dest::Skip;
        return;
    }

    switch (s.dest) {
    case Dest::FontTable:
        // The name starts anew with the number, so bytes met before \f do not get into it.
        if (w == "f") {
            m_fontEntry = p;
            m_fontName.clear();
        } else if (ignorable) {
            s.dest = Dest::Skip;  // \*\panose, \*\falt
        }
        return;
    case Dest::ColorTable:
        if (w == "red")
            m_red = clampInt(param, 0, 255), m_colourGiven = true;
        else if (w == "green")
            m_green = clampInt(param, 0, 255), m_colourGiven = true;
        else if (w == "blue")
            m_blue = clampInt(param, 0, 255), m_colourGiven = true;
        else if (ignorable)
            s.dest = Dest::Skip;
        return;
    case Dest::ListTable:
        if (w == "list") {
            s.listGroup = true;
            m_listId = 0;
            m_levels.clear();
        } else if (w == "listlevel") {
            // RTF lists have nine levels, matching the range 0 to 8 that \ilvl is clamped to.
            // Decimal, number 0, holds until \levelnfc says otherwise.
            if (m_levels.size() < 9)
                m_levels.push_back(0);
        } else if ((w == "levelnfc" || w == "levelnfcn") && !m_levels.isEmpty()) {
            // Belongs to the last \listlevel begun; before the first one there is no level to set,
            // hence the test for empty.
            m_levels.back() = p;
        } else if (w == "listid") {
            m_listId = p;
        } else if (w == "leveltext" || w == "levelnumbers" || w == "listname" || ignorable) {
            s.dest = Dest::Skip;
        }
        return;
    case Dest::ListOverrides:
        if (w == "listoverride")
            m_overrideId = 0;
        else if (w == "listid")
            m_overrideId = p;
        else if (w == "ls" && m_overrides.size() < MaxTableEntries)
            m_overrides.insert(p, m_overrideId);
        else if (ignorable)
            s.dest = Dest::Skip;
        return;
    case Dest::Numbering:
        if (w == "pnlvlblt")
            s.numbering = ListKind::Bullet;
        else if (w == "pndec")
            s.numbering = ListKind::Decimal;
        else if (w == "pnucltr")
            s.numbering = ListKind::UpperAlpha;
        else if (w == "pnlcltr")
            s.numbering = ListKind::LowerAlpha;
        else if (w == "pnucrm")
            s.numbering = ListKind::UpperRoman;
        else if (w == "pnlcrm")
            s.numbering = ListKind::LowerRoman;
        return;
    // Only plain digits of this destination become picture bytes. A nested group opened by "\*"
    // and an unknown word turns to Skip; otherwise the hex digits of an identifier in it would mix
    // with the picture's data.
    case Dest::Picture: {
        PictureData& pic = m_picture;
        if (w == "pngblip")
            pic.kind = PictureData::Png;
        else if (w == "jpegblip")
            pic.kind = PictureData::Jpeg;
        else if (w == "dibitmap")
            pic.kind = PictureData::Dib;
        else if (w == "wmetafile" || w == "emfblip" || w == "macpict" || w == "pmmetafile" || w == "wbitmap")
            pic.kind = PictureData::Unsupported;
        else if (w == "picw")
            pic.width = clampInt(param, 0, MaxTwips * 100);
        else if (w == "pich")
            pic.height = clampInt(param, 0, MaxTwips * 100);
        else if (w == "picwgoal")
            pic.goalWidth = clampInt(param, 0, MaxTwips * 10);
        else if (w == "pichgoal")
            pic.goalHeight = clampInt(param, 0, MaxTwips * 10);
        else if (w == "picscalex")
            pic.scaleX = clampInt(param, 1, 1000);
        else if (w == "picscaley")
            pic.scaleY = clampInt(param, 1, 1000);
        else if (ignorable)
            s.dest = Dest::Skip;
        return;
    }
    case Dest::Skip: return;
    case Dest::Text: break;
    }

    if (ignorable) {
        // An optional destination this reader does not know.
        s.dest = Dest::Skip;
        return;
    }

    // Body words.
    CharState& c = s.chr;
    ParaState& para = s.para;
    // There are no tables in the result: a row ends as a paragraph, and its cells are set apart by
    // the tabs below.
    if (w == "par" || w == "sect" || w == "page" || w == "row") {
        endParagraph();
    } else if (w == "line") {
        text(QChar::LineSeparator);
    } else if (w == "tab" || w == "cell" || w == "nestcell") {
        text(u'\t');
    } else if (w == "u" && hasParam) {
        text(QChar(ushort(param < 0 ? param + 65536 : param)));
        m_skipChars = s.uc;
    } else if (w == "uc") {
        s.uc = clampInt(param, 0, 8);
    } else if (w == "emdash") {
        text(QChar(0x2014));
    } else if (w == "endash") {
        text(QChar(0x2013));
    } else if (w == "bullet") {
        text(QChar(0x2022));
    } else if (w == "lquote") {
        text(QChar(0x2018));
    } else if (w == "rquote") {
        text(QChar(0x2019));
    } else if (w == "ldblquote") {
        text(QChar(0x201C));
    } else if (w == "rdblquote") {
        text(QChar(0x201D));
    } else if (w == "emspace") {
        text(QChar(0x2003));
    } else if (w == "enspace") {
        text(QChar(0x2002));
    } else if (w == "deff") {
        m_defaultFont = p;
    } else if (w == "plain") {
        c = CharState{};
    } else if (w == "b") {
        c.bold = on;
    } else if (w == "i") {
        c.italic = on;
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "uldash" || w == "uldashd" || w == "uldashdd" ||
               w == "ulth" || w == "ulw" || w == "ulwave" || w == "ulhwave" || w == "ululdbwave" || w == "ulthd" ||
               w == "ulthdash") {
        c.underline = on;
    } else if (w == "ulnone") {
        c.underline = false;
    } else if (w == "strike" || w == "striked") {
        c.strike = on;
    } else if (w == "v") {
        c.hidden = on;
    } else if (w == "f") {
        c.font = p;
    } else if (w == "fs") {
        c.halfPoints = hasParam ? clampInt(param, 2, MaxHalfPoints) : 24;
    } else if (w == "cf") {
        // A negative index becomes 0, the automatic colour. Indexes past the end of the table are
        // caught in charFormat().
        c.colour = std::max(0, p);
    } else if (w == "cb" || w == "highlight" || w == "chcbpat") {
        c.highlight = std::max(0, p);
    } else if (w == "super") {
        c.vertical = on ? 1 : 0;
    } else if (w == "sub") {
        c.vertical = on ? -1 : 0;
    } else if (w == "nosupersub") {
        c.vertical = 0;
    } else if (w == "pard") {
        para = ParaState{};
    } else if (w == "ql") {
        para.align = Qt::AlignLeft;
    } else if (w == "qr") {
        para.align = Qt::AlignRight;
    } else if (w == "qc") {
        para.align = Qt::AlignHCenter;
    } else if (w == "qj" || w == "qd") {
        para.align = Qt::AlignJustify;
    } else if (w == "li" || w == "lin") {
        para.left = clampInt(param, -MaxTwips, MaxTwips);
    } else if (w == "ri" || w == "rin") {
        para.right = clampInt(param, -MaxTwips, MaxTwips);
    } else if (w == "fi") {
        para.first = clampInt(param, -MaxTwips, MaxTwips);
    } else if (w == "sb") {
        para.before = clampInt(param, 0, MaxTwips);
    } else if (w == "sa") {
        para.after = clampInt(param, 0, MaxTwips);
    } else if (w == "tqr") {
        para.nextTab = QTextOption::RightTab;
    } else if (w == "tqc") {
        para.nextTab = QTextOption::CenterTab;
    } else if (w == "tqdec") {
        para.nextTab = QTextOption::DelimiterTab;
    } else if (w == "tx") {
        addTab(p);
    } else if (w == "ls") {
        para.listOverride = p;
    } else if (w == "ilvl") {
        para.listLevel = clampInt(param, 0, 8);
    }
}

// Adds a tab stop at the given position, limited to the page width: \tx1440 is 1440 / 15 = 96
// pixels. Beyond MaxTabs the stop is dropped, but its type is still used up.
void Reader::addTab(int twips)
{
    ParaState& para = top().para;
    if (para.tabs.size() < MaxTabs) {
        QTextOption::Tab tab(std::clamp(twips, 0, MaxTwips) / TwipsPerPixel, para.nextTab);
        // A delimiter tab lines text up at a character that Qt has to be told; here it is the
        // comma.
        if (para.nextTab == QTextOption::DelimiterTab)
            tab.delimiter = u',';
        para.tabs.push_back(tab);
    }
    para.nextTab = QTextOption::LeftTab;
}

void Reader::controlSymbol(char c)
{
    if (m_stack.empty())
        return;
    switch (c) {
    case '*': m_ignorable = true; return;
    // An escaped backslash or brace is an ordinary character, so it takes the way of plain bytes
    // and also works in a font name.
    case '\\':
    case '{':
    case '}': byte(c); return;
    case '~': text(QChar(0x00A0)); return;
    case '-': text(QChar(0x00AD)); return;
    case '_': text(QChar(0x2011)); return;
    // A backslash before a line end means the same as \par. Outside body text it must not end a
    // paragraph.
    case '\r':
    case '\n':
        if (top().dest == Dest::Text)
            endParagraph();
        return;
    default: return;  // \| \: and the unknown
    }
}

// Takes the byte of a \'hh. In the font table it goes into the name unchecked, so \'3b adds a
// semicolon there, while a plain one ends the entry in byte().
void Reader::hexByte(unsigned char b)
{
    if (m_stack.empty())
        return;
    switch (top().dest) {
    case Dest::Text:
        if (b >= 0x20)
            text(Cp1252::decodeChar(b));
        return;
    case Dest::FontTable:
        if (m_fontName.size() < 256)
            m_fontName.append(char(b));
        return;
    case Dest::Picture: m_picture.appendRaw(QByteArrayView(reinterpret_cast<const char*>(&b), 1), m_limits.pictureBytes); return;
    default: return;
    }
}

// Takes a plain character of the file. A picture gets one hex digit from it here, but a whole byte
// from hexByte().
void Reader::byte(char c)
{
    if (m_stack.empty())
        return;
    switch (top().dest) {
    case Dest::Text:
        if (c == '\t')
            text(u'\t');
        else if ((unsigned char)c >= 0x20)
            text(Cp1252::decodeChar((unsigned char)c));
        return;
    case Dest::Picture: m_picture.appendHex(c, m_limits.pictureBytes); return;
    case Dest::FontTable:
        if (c == ';') {
            // A full table still accepts a new name for a number it already has, since that does
            // not make it larger.
            if (m_fonts.size() < MaxTableEntries || m_fonts.contains(m_fontEntry))
                m_fonts.insert(m_fontEntry, Cp1252::decode(m_fontName).trimmed());
            m_fontName.clear();
        } else if (m_fontName.size() < 256) {
            m_fontName.append(c);
        }
        return;
    case Dest::ColorTable:
        // An entry's position is its index, so an empty entry must be stored as well. From
        // ";\red255\green0\blue0;" comes an invalid colour at 0, the automatic one, and red at 1.
        if (c == ';') {
            if (m_colours.size() < MaxTableEntries)
                m_colours.push_back(m_colourGiven ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colourGiven = false;
        }
        return;
    default: return;
    }
}

// The way for body characters into the document. Hidden text and other destinations are dropped
// here; a character whose format differs from the waiting run sends that run off first. The stack
// must not be empty.
void Reader::text(QChar c)
{
    const State& s = top();
    if (s.dest != Dest::Text || s.chr.hidden)
        return;
    if (!m_pending.isEmpty() && !(m_pendingFormat == s.chr))
        flush();
    if (m_pending.isEmpty())
        m_pendingFormat = s.chr;
    m_pending.append(c);
}

// Builds the Qt format from the state and the tables. A font number that is not in the table sets
// no family, and a colour index of 0, past the end or of an automatic entry sets no colour, so the
// document's defaults show. 21 half-points give 10.5 points.
QTextCharFormat Reader::charFormat(const CharState& s) const
{
    QTextCharFormat f;
    const QString family = m_fonts.value(s.font < 0 ? m_defaultFont : s.font);
    if (!family.isEmpty())
        f.setFontFamilies({family});
    f.setFontPointSize(s.halfPoints / 2.0);
    if (s.bold)
        f.setFontWeight(QFont::Bold);
    if (s.italic)
        f.setFontItalic(true);
    if (s.underline)
        f.setFontUnderline(true);
    if (s.strike)
        f.setFontStrikeOut(true);
    if (s.vertical != 0)
        f.setVerticalAlignment(s.vertical > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    if (s.colour > 0 && s.colour < m_colours.size() && m_colours[s.colour].isValid())
        f.setForeground(m_colours[s.colour]);
    if (s.highlight > 0 && s.highlight < m_colours.size() && m_colours[s.highlight].isValid())
        f.setBackground(m_colours[s.highlight]);
    return f;
}

// Inserts the waiting run with the format it was collected in. Does nothing if none waits, so
// callers need not check.
void Reader::flush()
{
    if (m_pending.isEmpty())
        return;
    // A surrogate without its pair cannot be shown.
    for (qsizetype k = 0; k < m_pending.size(); ++k) {
        const QChar ch = m_pending[k];
        // Both halves of a pair must be in the same run. If the format changed between them, each
        // half is flushed alone and becomes a replacement character.
        if (ch.isHighSurrogate() && k + 1 < m_pending.size() && m_pending[k + 1].isLowSurrogate())
            ++k;
        else if (ch.isSurrogate())
            m_pending[k] = QChar::ReplacementCharacter;
    }
    m_cursor.insertText(m_pending, charFormat(m_pendingFormat));
    m_pending.clear();
    m_blockHasContent = true;
}

// Converts twips to pixels. Negative margins become 0, but the first-line indent keeps its sign
// for hanging indents: \li720\fi-360 gives a margin of 48 and an indent of -24 pixels.
QTextBlockFormat Reader::blockFormat(const ParaState& p) const
{
    QTextBlockFormat f;
    f.setAlignment(p.align);
    f.setLeftMargin(std::max(0, p.left) / TwipsPerPixel);
    f.setRightMargin(std::max(0, p.right) / TwipsPerPixel);
    f.setTextIndent(p.first / TwipsPerPixel);
    f.setTopMargin(p.before / TwipsPerPixel);
    f.setBottomMargin(p.after / TwipsPerPixel);
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    return f;
}

// A \pn in the paragraph wins over \ls. Otherwise the way goes from \ls through m_overrides to the
// list id, and from there through m_lists to the format of the level; a missing link on the way
// means no list.
ListKind Reader::listKind(const ParaState& p) const
{
    if (p.list != ListKind::None)
        return p.list;
    if (p.listOverride <= 0 || !m_overrides.contains(p.listOverride))
        return ListKind::None;
    const QList<int> levels = m_lists.value(m_overrides.value(p.listOverride));
    return p.listLevel < levels.size() ? kindOfLevel(levels[p.listLevel]) : ListKind::None;
}

void Reader::endParagraph()
{
    applyBlock(top());
    // The new block starts with empty formats, so nothing of the finished paragraph carries over.
    // The paragraph state stays on the stack, so the next paragraph has the same properties unless
    // \pard resets them.
    m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    m_blockHasContent = false;
}

// Completes the block at the cursor with the formats in force now. The waiting text goes in first,
// as it belongs to this block. The list comes after the block format, since membership of a list
// is part of that format and would be replaced with it.
void Reader::applyBlock(const State& s)
{
    flush();
    m_cursor.setBlockFormat(blockFormat(s.para));
    if (!m_blockHasContent)
        m_cursor.setBlockCharFormat(charFormat(s.chr));
    const ListKind kind = listKind(s.para);
    if (kind == ListKind::None) {
        // A paragraph outside a list ends it, so a numbered list after it starts again at its
        // first number.
        m_list = nullptr;
    } else if (m_list && m_listKind == kind && m_listLeft == s.para.left) {
        m_list->add(m_cursor.block());
    } else {
        QTextListFormat lf;
        lf.setStyle(listStyle(kind));
        lf.setIndent(0);  // the paragraph's own left indent places it
        m_list = m_cursor.createList(lf);
        m_listKind = kind;
        m_listLeft = s.para.left;
    }
}

// Does nothing after a complete document, whose last paragraph pop() has already formatted and
// whose stack is empty.
void Reader::finish()
{
    if (m_stack.empty())
        return;
    // A cut document: its last paragraph as the innermost body group left it.
    m_picture = PictureData{};
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
        if (it->dest == Dest::Text) {
            applyBlock(*it);
            return;
        }
    flush();
}

// Inserts the collected picture if the surrounding group is body text. Where a check fails the
// picture is left out without making the document faulty.
void Reader::finishPicture()
{
    PictureData pic = std::move(m_picture);
    m_picture = PictureData{};
    if (m_stack.empty() || top().dest != Dest::Text || pic.bytes.isEmpty() || pic.overflow)
        return;
    // Counted before decoding, so pictures that turn out damaged use up the allowance too. The sum
    // does not go down again: once it is over the limit, later pictures are also dropped.
    m_allPictureBytes += pic.bytes.size();
    if (m_allPictureBytes > m_limits.allPictureBytes)
        return;
    const QImage image = decodePicture(pic, m_limits);
    if (image.isNull())
        return;
    // The text before the picture must be in the document first, or it would end up behind it.
    flush();
    // The wanted size if given, else the image's own pixels, times the scale. \picwgoal2880 at 50
    // per cent gives 1440 twips, 96 pixels below; an image 100 pixels wide without a goal gives
    // 1500 twips and 100 pixels again.
    const double twipsWide = (pic.goalWidth > 0 ? pic.goalWidth : image.width() * TwipsPerPixel) * pic.scaleX / 100.0;
    const double twipsHigh = (pic.goalHeight > 0 ? pic.goalHeight : image.height() * TwipsPerPixel) * pic.scaleY / 100.0;
    const QUrl name(QStringLiteral("rtfimage:%1").arg(++g_pictureNumber));
    // The text holds only the name; the image itself is a resource of the document, found by that
    // name.
    m_doc.addResource(QTextDocument::ImageResource, name, image);
    QTextImageFormat f;
    f.setName(name.toString());
    f.setWidth(std::clamp(twipsWide / TwipsPerPixel, 1.0, 20000.0));
    f.setHeight(std::clamp(twipsHigh / TwipsPerPixel, 1.0, 20000.0));
    m_cursor.insertImage(f);
    m_blockHasContent = true;
}

}  // namespace

// Accepts blanks and line ends before the "{\rtf"; empty or blank input is not RTF.
bool isRtf(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.sliced(i).startsWith("{\\rtf");
}

// Replaces the content of the document. Input that is not RTF is taken as Windows-1252 text and
// gives true; false means RTF that was cut or nested too deeply, with the part read left in the
// document.
bool read(QByteArrayView bytes, QTextDocument& doc, const Limits& limits)
{
    // Undo is off while loading, so the load itself cannot be undone step by step; the caller's
    // setting comes back at the end.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    bool ok = true;
    if (isRtf(bytes)) {
        Reader reader(doc, limits);
        ok = reader.run(bytes);
    } else {
        QString text = Cp1252::decode(bytes);
        // Pairs first: replacing single carriage returns before them would turn one line end into
        // two.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        QTextCursor(&doc).insertText(text);
    }
    doc.setUndoRedoEnabled(undo);
    doc.setModified(false);
    return ok;
}

}  // namespace Rtf
