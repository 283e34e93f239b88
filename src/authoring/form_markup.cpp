#include "authoring/form_markup.h"

#include "authoring/insertion.h"

namespace Authoring {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A tag takes the tag case on its own, so that no typed text next to it ever does.
QString tag(const QString &markup, bool casse) {
    return ApplyTagCase(markup, casse);
}

QString nameAttribute(const QString &typedName) {
    return EscapedAttribute(QStringLiteral("name"), StripSpaces(typedName));
}

// The form and the button leave out an empty name.
QString optionalNameAttribute(const QString &typedName) {
    return OptionalEscapedAttribute(QStringLiteral("name"), StripSpaces(typedName));
}

} // namespace

QString MissingNameMessage() {
    return QStringLiteral("Veuillez spécifier un Nom identificateur.");
}

bool NameMissing(const QString &typedName, bool required) {
    return required && StripSpaces(typedName).isEmpty();
}

QStringList ItemList::texts() const {
    QStringList out;
    for (const Item &item : m_items)
        out << item.text;
    return out;
}

void ItemList::setCurrent(int row) {
    m_current = row >= 0 && row < count() ? row : -1;
}

void ItemList::setDefaultChoice(int row) {
    m_default = row >= 0 && row < count() ? row : -1;
}

bool ItemList::add(const QString &text, bool checked) {
    if (text.isEmpty()) return false;
    m_items.append({text, false});
    setChecked(count() - 1, checked);
    m_current = count() - 1;
    return true;
}

bool ItemList::removeCurrent() {
    if (m_current < 0) return false;
    m_items.removeAt(m_current);
    if (m_default == m_current)
        m_default = -1;
    else if (m_default > m_current)
        --m_default;
    if (m_current >= count()) m_current = count() - 1;
    return true;
}

void ItemList::swap(int a, int b) {
    m_items.swapItemsAt(a, b);
    if (m_default == a)
        m_default = b;
    else if (m_default == b)
        m_default = a;
}

bool ItemList::moveUp() {
    if (!canMoveUp()) return false;
    swap(m_current, m_current - 1);
    --m_current;
    return true;
}

bool ItemList::moveDown() {
    if (!canMoveDown()) return false;
    swap(m_current, m_current + 1);
    ++m_current;
    return true;
}

void ItemList::setChecked(int row, bool checked) {
    if (row < 0 || row >= count()) return;
    if (checked && m_singleCheck) {
        for (Item &item : m_items)
            item.checked = false;
    }
    m_items[row].checked = checked;
}

void ItemList::clear() {
    m_items.clear();
    m_current = -1;
    m_default = -1;
}

QString RecipientExample(Recipient recipient) {
    switch (recipient) {
    case Recipient::None:
        return {};
    case Recipient::Http:
        return QStringLiteral("http://www.serveur.com/cgi-bin/script.cgi");
    case Recipient::Ftp:
        return QStringLiteral("ftp://utilisateur:motdepasse@serveur.com/");
    case Recipient::Mail:
        return QStringLiteral("mailto:nom@domaine.com");
    case Recipient::News:
        return QStringLiteral("news:nom.du.groupe");
    }
    return {};
}

WrapMarkup BuildFormMarkup(const FormValues &v, bool casse) {
    QString start = QStringLiteral("<form") + optionalNameAttribute(v.name);
    if (v.recipient != Recipient::None) {
        start += EscapedAttribute(QStringLiteral("action"), v.action);
        if (v.method == SendMethod::Get)
            start += Attribute(QStringLiteral("method"), QStringLiteral("get"));
        else if (v.method == SendMethod::Post)
            start += Attribute(QStringLiteral("method"), QStringLiteral("post"));
        // A form that sends files must say so on the form itself.
        if (v.encoding == FormEncoding::Mime)
            start += Attribute(QStringLiteral("enctype"), QStringLiteral("multipart/form-data"));
        else if (v.encoding == FormEncoding::Text)
            start += Attribute(QStringLiteral("enctype"), QStringLiteral("text/plain"));
        start += OptionalEscapedAttribute(QStringLiteral("target"), v.target);
    }
    start += u'>';
    return {tag(start, casse) + kCrLf, kCrLf + tag(QStringLiteral("</form>"), casse)};
}

QString BuildChoiceGroupMarkup(ChoiceKind kind, const ChoiceGroupValues &v, bool xhtml,
                               bool casse) {
    const QString type =
        kind == ChoiceKind::Radio ? QStringLiteral("radio") : QStringLiteral("checkbox");
    const QString lineEnd =
        v.lineBreaks
            ? tag(QStringLiteral("<br") + XhtmlAdjust(QStringLiteral(">"), xhtml), casse) + kCrLf
            : kCrLf;
    QString out;
    for (const ItemList::Item &item : v.items) {
        QString input = QStringLiteral("  <input") + Attribute(QStringLiteral("type"), type) +
                        nameAttribute(v.name) +
                        EscapedAttribute(QStringLiteral("value"), item.text);
        if (item.checked) input += XhtmlAdjust(QStringLiteral(" checked"), xhtml);
        input += XhtmlAdjust(QStringLiteral(">"), xhtml);
        out += tag(input, casse) + item.text + lineEnd;
    }
    return out;
}

QString BuildDropDownMarkup(const DropDownValues &v, bool xhtml, bool casse) {
    QString out = tag(QStringLiteral("<select") + nameAttribute(v.name) + u'>', casse) + kCrLf;
    for (qsizetype i = 0; i < v.items.size(); ++i) {
        QString option =
            QStringLiteral("  <option") + EscapedAttribute(QStringLiteral("value"), v.items.at(i));
        if (i == v.selected) option += XhtmlAdjust(QStringLiteral(" selected"), xhtml);
        out += tag(option + u'>', casse) + v.items.at(i) + tag(QStringLiteral("</option>"), casse) +
               kCrLf;
    }
    return out + tag(QStringLiteral("</select>"), casse);
}

QString BuildListBoxMarkup(const ListBoxValues &v, bool xhtml, bool casse) {
    QString start = QStringLiteral("<select") + nameAttribute(v.name) +
                    EscapedAttribute(QStringLiteral("size"), v.lines);
    if (v.multiple) start += XhtmlAdjust(QStringLiteral(" multiple"), xhtml);
    QString out = tag(start + u'>', casse) + kCrLf;
    for (const QString &item : v.items) {
        out += tag(QStringLiteral("  <option") + EscapedAttribute(QStringLiteral("value"), item) +
                       u'>',
                   casse) +
               item + tag(QStringLiteral("</option>"), casse) + kCrLf;
    }
    return out + tag(QStringLiteral("</select>"), casse);
}

namespace {

QString oneLineField(const QString &type, const TextFieldValues &v, bool valueAlways, bool xhtml,
                     bool casse) {
    QString input = QStringLiteral("<input") + Attribute(QStringLiteral("type"), type) +
                    nameAttribute(v.name) +
                    OptionalEscapedAttribute(QStringLiteral("size"), v.size) +
                    OptionalEscapedAttribute(QStringLiteral("maxlength"), v.maxLength);
    input += valueAlways ? EscapedAttribute(QStringLiteral("value"), v.value)
                         : OptionalEscapedAttribute(QStringLiteral("value"), v.value);
    return tag(input + XhtmlAdjust(QStringLiteral(">"), xhtml), casse) + kCrLf;
}

} // namespace

QString BuildTextFieldMarkup(const TextFieldValues &v, bool xhtml, bool casse) {
    return oneLineField(QStringLiteral("text"), v, false, xhtml, casse);
}

QString BuildPasswordMarkup(const TextFieldValues &v, bool xhtml, bool casse) {
    return oneLineField(QStringLiteral("password"), v, true, xhtml, casse);
}

QStringList TextLines(const QString &plainText) {
    if (plainText.isEmpty()) return {};
    QString text = plainText;
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.endsWith(u'\n')) text.chop(1);
    return text.split(u'\n');
}

WrapMarkup BuildTextAreaMarkup(const TextAreaValues &v, bool casse) {
    QString start = QStringLiteral("<textarea") + nameAttribute(v.name) +
                    EscapedAttribute(QStringLiteral("cols"), v.columns) +
                    EscapedAttribute(QStringLiteral("rows"), v.rows);
    switch (v.wrap) {
    case TextAreaWrap::Default:
        break;
    case TextAreaWrap::Off:
        start += Attribute(QStringLiteral("wrap"), QStringLiteral("off"));
        break;
    case TextAreaWrap::Physical:
        start += Attribute(QStringLiteral("wrap"), QStringLiteral("physical"));
        break;
    case TextAreaWrap::Virtual:
        start += Attribute(QStringLiteral("wrap"), QStringLiteral("virtual"));
        break;
    }
    QString initial;
    for (const QString &line : v.lines)
        initial += line + kCrLf;
    return {tag(start + u'>', casse) + kCrLf + initial + kCrLf,
            tag(QStringLiteral("</textarea>"), casse) + kCrLf};
}

QString BuildButtonMarkup(const ButtonValues &v, bool xhtml, bool casse) {
    static const QString types[] = {QStringLiteral("button"), QStringLiteral("submit"),
                                    QStringLiteral("reset")};
    const QString input =
        QStringLiteral("<input") + Attribute(QStringLiteral("type"), types[int(v.type)]) +
        optionalNameAttribute(v.name) + EscapedAttribute(QStringLiteral("value"), v.text) +
        XhtmlAdjust(QStringLiteral(">"), xhtml);
    return tag(input, casse);
}

QString BuildFileFieldMarkup(const FileFieldValues &v, bool xhtml, bool casse) {
    // The encoding belongs to the form, not to the field.
    const QString input = QStringLiteral("<input type=\"file\"") + nameAttribute(v.name) +
                          OptionalEscapedAttribute(QStringLiteral("size"), v.size) +
                          XhtmlAdjust(QStringLiteral(">"), xhtml);
    return tag(input, casse) + kCrLf;
}

QString BuildHiddenFieldMarkup(const HiddenFieldValues &v, bool xhtml, bool casse) {
    const QString input = QStringLiteral("<input type=\"hidden\"") + nameAttribute(v.name) +
                          EscapedAttribute(QStringLiteral("value"), v.value) +
                          XhtmlAdjust(QStringLiteral(">"), xhtml);
    return tag(input, casse) + kCrLf;
}

QString BuildImageButtonMarkup(const ImageButtonValues &v, bool xhtml, bool casse) {
    const QString input = QStringLiteral("<input type=\"image\"") + nameAttribute(v.name) +
                          EscapedAttribute(QStringLiteral("src"), v.source) +
                          XhtmlAdjust(QStringLiteral(">"), xhtml);
    return tag(input, casse) + kCrLf;
}

} // namespace Authoring
