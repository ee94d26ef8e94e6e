#pragma once
// What the effect strip reports: a tap on an item, and the wish to fold the strip away.
// Both optional; the strip never changes its selection itself.

namespace tavo {

class EffectOptionsView;

class EffectOptionsViewDelegate {
public:
    virtual ~EffectOptionsViewDelegate() = default;
    virtual void effectOptionsViewBarAction(EffectOptionsView& view) {}
    virtual void didSelectedIndex(EffectOptionsView& view, int index) {}
};

}  // namespace tavo
