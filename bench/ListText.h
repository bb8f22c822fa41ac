#pragma once

// A note of short paragraphs, the same characters with bullets or without, in the forms
// a note's text and the clipboard hold it.

#include <QByteArray>

namespace ListText {

inline QByteArray ItemStart(int i)
{
    return "Item " + QByteArray::number(i) + " of the list: call ";
}

/** As the rich-edit control writes it: each paragraph a bullet of one list, or plain. */
inline QByteArray Rtf(int items, bool bullets)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
                     "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n\\viewkind4\\uc1";
    rtf.reserve(items * 110);
    for (int i = 0; i < items; ++i) {
        rtf += "\\pard";
        if (bullets)
            rtf += "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
                   "\\fi-250\\li250";
        rtf += "\\f0\\fs24 " + ItemStart(i) + "\\b back\\b0  at 10:30\\par\r\n";
    }
    return rtf + "}";
}

/** As a browser or an office program puts it on the clipboard: one list, or paragraphs. */
inline QByteArray Html(int items, bool bullets)
{
    QByteArray html = bullets ? "<html><body><ul>" : "<html><body>";
    for (int i = 0; i < items; ++i)
        html += (bullets ? "<li>" : "<p>") + ItemStart(i) + "<b>back</b> at 10:30" +
                (bullets ? "</li>\n" : "</p>\n");
    return html + (bullets ? "</ul></body></html>" : "</body></html>");
}

} // namespace ListText
