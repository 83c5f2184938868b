/*
 * Mirrors a set of properties in an XML file. The constructor fills the set from the file; after
 * that a change reaches propertyChanged, which saves at once and hands the result to onSaved. A
 * failed save leaves needsWriting set, so saveIfNeeded can try again later.
 */
#include "model/StoredSettings.h"

#include "model/FileWrite.h"
#include "model/TextFile.h"

namespace oruk::quarin
{

StoredSettings::StoredSettings (const juce::File& f) : juce::PropertySet (false), file (f)
{
    if (! setAsideUnreadableSettings (file))
        return;
    const auto xml = parseXmlFile (file);
    if (xml == nullptr || ! xml->hasTagName ("PROPERTIES"))
        return;

    // Each setValue below can call propertyChanged, which would otherwise rewrite the file from a
    // half-loaded set.
    const juce::ScopedValueSetter<bool> quiet (loading, true);
    for (const auto* value : xml->getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = value->getStringAttribute ("name");
        if (name.isEmpty())
            continue;
        // Kept as one line of text without a header, which save turns back into an element.
        if (const auto* child = value->getFirstChildElement())
            setValue (name, child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        else
            setValue (name, value->getStringAttribute ("val"));
    }
}

void StoredSettings::propertyChanged()
{
    if (loading)
        return;
    needsWriting = true;
    const auto saved = save();
    if (onSaved)
        onSaved (saved);
}

juce::Result StoredSettings::saveIfNeeded()
{
    return needsWriting ? save() : juce::Result::ok();
}

juce::Result StoredSettings::save()
{
    juce::XmlElement doc ("PROPERTIES");
    {
        const juce::ScopedLock lock (getLock());
        const auto& all = getAllProperties();
        for (int i = 0; i < all.size(); ++i)
        {
            auto* e = doc.createNewChildElement ("VALUE");
            e->setAttribute ("name", all.getAllKeys()[i]);
            // A value that is XML is kept as an element, as JUCE keeps it; parsed through
            // the shared step, not JUCE's parser alone.
            const auto text = all.getAllValues()[i];
            // Text that starts with "<" but does not parse is stored as an ordinary attribute, so
            // the value is kept either way.
            if (auto child = text.trimStart().startsWithChar ('<') ? parseXmlText (text) : nullptr)
                e->addChildElement (child.release());
            else
                e->setAttribute ("val", text);
        }
    }
    const auto written = writeWholeFile (file, doc);
    if (written.wasOk())
        needsWriting = false;
    return written;
}

} // namespace oruk::quarin
