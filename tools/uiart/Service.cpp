// The desktop host's pictures drawn over the game: the toast pill and the waiting dialog's
// panel and spinner. Dark glass like the HUD, so a toast reads over any scene.
#include <cmath>

#include "UiArt.h"
#include "Kit.h"

namespace uiart {
namespace {

// A dark pill, nine-sliced: the round ends stay round at any width.
Canvas Toast() {
  Canvas c(160, 96);
  const Sdf pill = dm::paint::RoundBox({80, 46}, 76, 40, 40);
  c.Shadow(pill, 0, 4, 6, 0.35f);
  c.Fill(pill, dm::paint::VerticalGradient(6, dm::paint::Hex(0x26334a), 86, dm::paint::Hex(0x111827)));
  c.Fill(dm::paint::Ring(dm::paint::Offset(pill, -1.5f), 1.5f), dm::paint::Hex(0xffffff, 0.22f));
  return c;
}

Canvas WaitPanel() {
  Canvas c(160, 160);
  const Sdf box = dm::paint::RoundBox({80, 78}, 72, 72, 36);
  c.Shadow(box, 0, 5, 8, 0.4f);
  c.Fill(box, dm::paint::VerticalGradient(6, dm::paint::Hex(0x26334a, 0.96f), 150, dm::paint::Hex(0x111827, 0.96f)));
  c.Fill(dm::paint::Ring(dm::paint::Offset(box, -1.5f), 1.5f), dm::paint::Hex(0xffffff, 0.2f));
  return c;
}

// A ring with a bright sweep that fades along its tail; the overlay turns it.
Canvas WaitSpinner() {
  Canvas c(224, 224);
  const P centre{112, 112};
  const float radius = 84.0f;
  const float width = 11.0f;
  c.Fill(dm::paint::Ring(dm::paint::Circle(centre, radius), width), dm::paint::Hex(0xffffff, 0.14f));
  // The sweep: short arcs, each a little brighter towards the head.
  constexpr int kSteps = 36;
  for (int i = 0; i < kSteps; ++i) {
    const float from = -90.0f + i * 7.5f;
    const float t = static_cast<float>(i + 1) / kSteps;
    const Rgba colour = dm::paint::Mix(dm::paint::Hex(0x38bdf8, 0.0f), dm::paint::Hex(0xfacc15), t);
    c.Fill(dm::paint::Polyline(dm::paint::Arc(centre, radius, from, from + 8.0f, 4), width), colour);
  }
  const float head = (-90.0f + kSteps * 7.5f) * 3.14159265f / 180.0f;
  c.Fill(dm::paint::Circle({centre.x + radius * std::cos(head), centre.y + radius * std::sin(head)}, width + 1.5f),
         dm::paint::Hex(0xfff3b0));
  return c;
}

}  // namespace

const std::vector<Picture>& ServicePictures() {
  static const std::vector<Picture> pictures = {
      {"06_service/toast", Toast, {46, 46, 46, 46}},
      {"06_service/wait_panel", WaitPanel, {44, 44, 44, 44}},
      {"06_service/wait_spinner", WaitSpinner},
  };
  return pictures;
}

}  // namespace uiart
