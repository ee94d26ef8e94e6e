#pragma once
// A two-pass stage whose one fragment program runs along one axis at a time: the first pass
// along the input texture's rows, the second along the other axis of the result. Each pass
// reads "texelOffset", the step to the next texel along its axis, set for every frame from
// the sizes involved, so blurs and morphology of a symmetric reach give the same answer
// whatever rotation the input has.

#include <functional>

#include "platform/gl/TwoPassFilter.h"

namespace platform {

class SeparableFilter : public TwoPassFilter {
public:
    SeparableFilter(std::shared_ptr<ProcessingContext> context, const std::string& fragmentShader);

    void setInputSize(GLSize size, int textureIndex) override;

    // The fragment program of a stage that reads `reach` texels on either side: `start` is
    // the statement on the texel itself ("center" holds its colour), `tap(sample, step)` the
    // statement for each sample `step` texels away, and `result` the expression written out.
    static std::string tapShader(const std::string& start, int reach,
                                 const std::function<std::string(const std::string& sample, int step)>& tap,
                                 const std::string& result);

protected:
    // Every tap is a whole number of texels along the pass's axis.
    bool readsWholeTexels(GLProgram& program) const override { return true; }
};

}  // namespace platform
