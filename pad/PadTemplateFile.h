#pragma once

#include "pad/PadTemplate.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace oruk::pad
{

/** The templates of a template file, in file order. A missing, empty or unparsable
    file gives an empty list; every child of the root is read, whatever its tag. */
std::vector<Template> readTemplateFile (const juce::File& file);

/** The file's XML text for a list of templates (root PADTEMPLATES, one TEMPLATE each). */
juce::String templateFileText (const std::vector<Template>& list);

/** Replaces file by list. The text goes to a temporary sibling first and is renamed over
    the old file only once it is complete, so a failed write leaves the old file whole.
    An existing file that cannot be parsed is kept beside it as a ".bak" copy rather
    than overwritten. Gives the reason on failure. */
juce::Result writeTemplateFile (const juce::File& file, const std::vector<Template>& list);

} // namespace oruk::pad
