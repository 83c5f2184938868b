#pragma once
// A desktop window with no display behind it: it gathers the areas its component asks to
// repaint, as the Linux window does between two frames, and paints them when told into a
// software image through the same clip list. Tests count what a tick dirtied; benchmarks
// time the painting a real window would do.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace oruk::test
{
class RepaintPeer : public juce::ComponentPeer
{
public:
    explicit RepaintPeer (juce::Component& c) : juce::ComponentPeer (c, 0) {}

    /** The areas asked for since the last paint (or forget()). */
    const juce::RectangleList<int>& pending() const noexcept { return dirty; }
    /** How many repaint requests reached the window since the last paint (or forget()). */
    int requests() const noexcept { return calls; }
    /** The pixels the pending areas cover. */
    long long pendingArea() const
    {
        long long a = 0;
        for (const auto& r : dirty)
            a += (long long) r.getWidth() * r.getHeight();
        return a;
    }

    void forget()
    {
        dirty.clear();
        calls = 0;
    }

    /** Paints the pending areas as the Linux window does: one software context over their
        bounds, clipped to the list, each area cleared first. Returns the pixels painted. */
    long long paintPending()
    {
        const auto area = pendingArea();
        const auto total = dirty.getBounds();
        if (! total.isEmpty())
        {
            if (image.isNull() || image.getWidth() < total.getWidth() || image.getHeight() < total.getHeight())
                image = juce::Image (juce::Image::RGB, total.getWidth(), total.getHeight(), false, juce::SoftwareImageType());
            juce::RectangleList<int> local (dirty);
            local.offsetAll (-total.getX(), -total.getY());
            for (const auto& r : dirty)
                image.clear (r - total.getPosition());
            auto context = getComponent().getLookAndFeel().createGraphicsContext (image, -total.getPosition(), local);
            handlePaint (*context);
        }
        forget();
        return area;
    }

    juce::Image image;

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>&, bool) override {}
    juce::Rectangle<int> getBounds() const override { return component.getBounds(); }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + getBounds().getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - getBounds().getPosition().toFloat(); }
    using juce::ComponentPeer::globalToLocal;
    using juce::ComponentPeer::localToGlobal;
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return component.getLocalBounds().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>& r) override
    {
        dirty.add (r.getIntersection (component.getLocalBounds()));
        ++calls;
    }
    void performAnyPendingRepaintsNow() override { paintPending(); }
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::RectangleList<int> dirty;
    int calls = 0;
};

/** A window for one component (the editor): owns nothing but its peer. */
class PeerHost : public juce::Component
{
public:
    explicit PeerHost (juce::Component& content) : held (content)
    {
        setOpaque (true);
        addAndMakeVisible (held);
        fit();
        addToDesktop (0);
        setVisible (true);
    }
    ~PeerHost() override
    {
        removeFromDesktop();
        removeChildComponent (&held);
    }

    /** Takes the held component's size. */
    void fit() { setSize (held.getWidth(), held.getHeight()); }

    RepaintPeer& window() { return *static_cast<RepaintPeer*> (getPeer()); }

protected:
    juce::ComponentPeer* createNewPeer (int, void*) override { return new RepaintPeer (*this); }

private:
    juce::Component& held;
};
} // namespace oruk::test
