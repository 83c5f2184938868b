#include "pad/PadTemplateFile.h"

#include "model/FileWrite.h"
#include "model/TextFile.h"


namespace oruk::pad
{

namespace
{
std::unique_ptr<juce::XmlElement> parse (const juce::File& file)
{
    // Through our own text step: JUCE's parser can loop or read past the text on some
    // broken files.
    return oruk::quarin::parseXmlFile (file);
}

juce::XmlElement makeRoot (const std::vector<Template>& list)
{
    juce::XmlElement root ("PADTEMPLATES");
    for (const auto& t : list)
    {
        auto* e = root.createNewChildElement ("TEMPLATE");
        e->setAttribute ("name", t.name);
        e->setAttribute ("corners", t.corners ? 1 : 0);
        for (size_t i = 0; i < 4; ++i)
        {
            const juce::String n (static_cast<int> (i));
            e->setAttribute ("t" + n, t.axis[i]);
            e->setAttribute ("c" + n, t.corner[i]);
            e->setAttribute ("d" + n, t.down[i] ? 1 : 0);
        }
    }
    return root;
}
} // namespace

std::vector<Template> readTemplateFile (const juce::File& file)
{
    std::vector<Template> list;
    auto root = parse (file);
    if (root == nullptr)
        return list;

    for (auto* e : root->getChildIterator())
    {
        if (e->isTextElement())
            continue;
        Template t;
        t.name = e->getStringAttribute ("name");
        t.corners = e->getBoolAttribute ("corners");
        for (size_t i = 0; i < 4; ++i)
        {
            const juce::String n (static_cast<int> (i));
            t.axis[i] = e->getStringAttribute ("t" + n);
            t.corner[i] = e->getStringAttribute ("c" + n);
            t.down[i] = e->getBoolAttribute ("d" + n);
        }
        list.push_back (std::move (t));
    }
    return list;
}

juce::String templateFileText (const std::vector<Template>& list)
{
    return makeRoot (list).toString();
}

juce::Result writeTemplateFile (const juce::File& file, const std::vector<Template>& list)
{
    if (file == juce::File())
        return juce::Result::fail ("NO TEMPLATE FILE");

    const auto folder = file.getParentDirectory();
    if (auto made = folder.createDirectory(); made.failed())
        return juce::Result::fail ("CANNOT MAKE THE FOLDER " + folder.getFullPathName());

    // A file we cannot read may still be the user's work: keep it aside, never overwrite it.
    if (file.existsAsFile() && file.getSize() > 0 && parse (file) == nullptr)
    {
        auto backup = file.getSiblingFile (file.getFileName() + ".bak");
        if (backup.exists())
            backup = backup.getNonexistentSibling (false);
        if (! file.copyFileTo (backup))
            return juce::Result::fail ("CANNOT KEEP THE OLD FILE AS " + backup.getFileName());
    }

    // The old file stays whole until the new one is complete on disk.
    return oruk::quarin::writeWholeFile (file, makeRoot (list));
}

} // namespace oruk::pad
