// Every UI component type that scene files can name.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
ENGINE_COMPONENT(RectTransform);
ENGINE_COMPONENT(Canvas);
ENGINE_COMPONENT(CanvasGroup);
ENGINE_COMPONENT(Image);
ENGINE_COMPONENT(Text);
ENGINE_COMPONENT(Button);
ENGINE_COMPONENT(InputField);
ENGINE_COMPONENT(LayoutElement);
// The groups are listed by their own types. LayoutGroup and LinearLayoutGroup, by which
// UiSystem.cpp looks them up, have no entry, so a new kind of group needs its own line here before
// a scene file can name it.
ENGINE_COMPONENT(HorizontalLayoutGroup);
ENGINE_COMPONENT(VerticalLayoutGroup);
ENGINE_COMPONENT(GridLayoutGroup);
ENGINE_COMPONENT(RectMask);
}  // namespace engine
