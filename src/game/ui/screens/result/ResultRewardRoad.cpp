// The result popup's animations: the stars earned in this play, the reward road whose
// presents slide under the bus picture and are paid as they reach it, and the gold count-up.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/audio/AudioManager.h"
#include "game/ui/screens/result/GameResultPopup.h"
#include "game/ui/screens/result/ResultWidgets.h"

namespace dm::game {

namespace {

constexpr const char* kStarSound = "Sounds/SFX/Sn14";
constexpr const char* kRoadSound = "Sounds/SFX/Sn15";
constexpr const char* kPaidSound = "Sounds/SFX/Sn13";

// A widget's rectangle on screen: centred on its world position, its size times its world scale.
struct ScreenRect {
  glm::vec2 centre{0.0f};
  glm::vec2 half{0.0f};
  bool Overlaps(const ScreenRect& o) const {
    // Strict, so rectangles that merely touch do not overlap: with halves of 30 and 20 and centres
    // 50 apart, 50 < 50 fails.
    return std::abs(centre.x - o.centre.x) < half.x + o.half.x && std::abs(centre.y - o.centre.y) < half.y + o.half.y;
  }
  bool Contains(const glm::vec2& p) const {
    return std::abs(p.x - centre.x) <= half.x && std::abs(p.y - centre.y) <= half.y;
  }
};

// A null transform gives a zero-sized rectangle at the origin, and a widget without a
// RectTransform a zero-sized one at its position.
ScreenRect RectOf(Transform* t) {
  ScreenRect r;
  if (t == nullptr) return r;
  const glm::vec3 p = t->position();
  r.centre = {p.x, p.y};
  if (RectTransform* rt = t->gameObject()->GetComponent<RectTransform>()) {
    const glm::vec3 scale = t->lossyScale();
    // The absolute scale keeps the half size positive for a mirrored widget; a negative one would
    // break both tests of ScreenRect.
    r.half = rt->size() * glm::vec2(std::abs(scale.x), std::abs(scale.y)) * 0.5f;
  }
  return r;
}

// A copy of a live widget takes its original's anchored place on its first layout; settle
// that now so the place given next through the Transform is the one that counts.
GameObject* CopyWidget(Transform* original, Transform* parent) {
  GameObject* copy = Instantiate(original->gameObject(), parent);
  if (copy != nullptr) {
    if (RectTransform* rt = copy->GetComponent<RectTransform>()) rt->Sync();
  }
  return copy;
}

CanvasGroup* GroupOf(Transform* t) { return t != nullptr ? t->gameObject()->GetComponent<CanvasGroup>() : nullptr; }

// A widget without a CanvasGroup has nothing to fade it, so it counts as fully visible.
float AlphaOf(Transform* t) {
  CanvasGroup* group = GroupOf(t);
  return group != nullptr ? group->alpha : 1.0f;
}

// Whole amounts are split off first, because stripping the zeros of "150.000000" would leave
// "150." with its point. A broken amount such as 2.5 becomes "2.500000" and then "2.5".
std::string AmountText(float amount) {
  const float whole = std::round(amount);
  if (std::abs(amount - whole) < 1e-4f) return std::to_string(static_cast<long long>(whole));
  std::string text = std::to_string(amount);
  while (!text.empty() && text.back() == '0') text.pop_back();
  return text;
}

}  // namespace

Transform* GameResultPopup::ItemRow() const {
  GameObject* item = _pnlItem.get();
  if (item == nullptr || item->transform()->childCount() == 0) return nullptr;
  return item->transform()->GetChild(0);
}

// The row's first three children are the templates that RewardAnimation copies, so the placed
// markers start at index 3.
std::vector<Transform*> GameResultPopup::Markers() const {
  std::vector<Transform*> markers;
  Transform* row = ItemRow();
  if (row == nullptr) return markers;
  for (int i = 3; i < row->childCount(); ++i) markers.push_back(row->GetChild(i));
  return markers;
}

// The stars and the road start together and run side by side. The stars need a won stage, while
// the road depends on _hasRoad alone, whatever the mode.
void GameResultPopup::PlayAnimation() {
  if (_gameMode == GameMode::GM_STAGE && _isWin) PlayStarSequence();
  if (_hasRoad) RewardAnimation(kPixelsPerPoint, _roadStart, _roadEnd, kRoadSpeed, _roadRewards);
}

// Plays the stars from _star up to but not including _star2: with 1 and 3, the stars at index 1
// and 2. The indices go straight into _imgStar and _starSequences, so both counts must stay within
// those arrays.
void GameResultPopup::PlayStarSequence() {
  Ref<GameResultPopup> self(this);
  for (int i = _star; i < _star2; ++i) {
    Image* star = _imgStar[i].get();
    if (star == nullptr) continue;
    Transform* t = star->transform();
    star->gameObject()->SetActive(true);
    t->SetLocalScale({4.0f, 4.0f, 1.0f});
    result::SetAlpha(star, 0.0f);
    // The wait grows with the star's own index, not with its place among the new ones. Star 2
    // waits 0.1 + 0.4 = 0.5 s, lands at 0.75 s and is fully opaque at 1.0 s.
    const float pause = 0.1f + 0.2f * static_cast<float>(i);
    Sequence s = Tweens::Sequence();
    s.AppendInterval(pause);
    s.Append(DOFade(star, 1.0f, 0.5f));
    s.Join(DOScale(t, glm::vec3(1.0f, 1.0f, 1.0f), 0.25f).SetEase(Ease::Linear));
    // Timed to the moment the star has shrunk to its normal size, halfway through its fade, so
    // sound and landing coincide.
    s.InsertCallback(pause + 0.25f, [self] {
      if (GameResultPopup* popup = self.get()) {
        AudioManager::Instance()->PlaySFX(kStarSound, 0, 0, false);
        popup->Refresh_RewardBtns();
      }
    });
    s.SetUpdate(true).SetLink(gameObject());
    _starSequences[i] = s;
    // Ends up holding the last star's sequence, which has the longest wait and so finishes last.
    sequence_star = s;
  }
}

// Sets up the whole drive. Road, tyres and row share one distance, one duration and a linear ease,
// which keeps them in step. From 10 to 30 points at 5 pixels per point is 100 pixels, and at a
// speed of 50 that takes 2 seconds. In each reward, x is the amount shown and y the points since
// the reward before it.
void GameResultPopup::RewardAnimation(float pixelsPerPoint, int start, int end, float speed,
                                      const std::vector<glm::vec2>& rewards) {
  _paidCount = 0;
  const float distance = static_cast<float>(end - start) * pixelsPerPoint;
  // A speed of zero or less gives a duration of zero instead of a division by zero.
  const float duration = speed > 0.0f ? distance / speed : 0.0f;
  Ref<GameResultPopup> self(this);

  // Road scroll: the tiles move left by the distance, wrapping at one cell.
  tweener_road1.Kill();
  tweener_road1 = Tweens::Float(0.0f, distance, duration, [self](float d) {
                    GameResultPopup* popup = self.get();
                    if (popup == nullptr) return;
                    AudioManager* audio = AudioManager::Instance();
                    // Asked on each step, so the sound starts again if it runs out while the road
                    // still moves; the completion callback stops it.
                    if (!audio->IsPlayingSFX(kRoadSound)) audio->PlaySFX(kRoadSound, 0, 0, false);
                    if (GridLayoutGroup* grid = popup->_grdRoad.get()) {
                      // At least 1, because the next line takes a remainder by it and a cell
                      // narrower than one pixel would divide by zero.
                      const int cell = std::max(1, static_cast<int>(grid->cellSize.x));
                      // The padding never needs to exceed one cell, since the row of tiles looks
                      // the same after it: at d = 250 with cells of 100 the left padding is -50.
                      grid->padding.left = -(static_cast<int>(d) % cell);
                      grid->SetLayoutNow();
                    }
                  })
                      .SetEase(Ease::Linear)
                      .SetUpdate(true)
                      .SetLink(gameObject())
                      .OnComplete([self] {
                        if (GameResultPopup* popup = self.get()) popup->Refresh_RewardBtns();
                        AudioManager::Instance()->StopSFX(kRoadSound);
                      });

  // Markers: copies of the templates at the running total of their points.
  Transform* row = ItemRow();
  if (row == nullptr) {
    Log::Warning("GameResultPopup: the item panel has no item row");
    return;
  }
  while (row->childCount() > 3) DestroyImmediate(row->GetChild(row->childCount() - 1)->gameObject());
  Transform* templates[3] = {nullptr, nullptr, nullptr};
  // An earlier run left the templates switched off. They are switched on before copying so that
  // the copies are active too; StepRoad passes over inactive children.
  for (int i = 0; i < 3 && i < row->childCount(); ++i) {
    templates[i] = row->GetChild(i);
    templates[i]->gameObject()->SetActive(true);
  }
  float x = 0.0f;
  for (const glm::vec2& reward : rewards) {
    // Added before any skip, so a reward without a usable template still pushes the later ones
    // along. Rewards of 10 and 15 points at 4 pixels per point stand at 40 and 100.
    x += reward.y * pixelsPerPoint;
    // Outside challenge mode the amount picks the template: 3 gets the item marker, while 10 or 50
    // gets the gold one.
    const int kind = _gameMode == GameMode::GM_CHALLENGE ? kChallengeMarker : reward.x < 10.0f ? kItemMarker : kGoldMarker;
    if (templates[kind] == nullptr) continue;
    GameObject* marker = CopyWidget(templates[kind], row);
    if (marker == nullptr) continue;
    if (marker->transform()->childCount() > 0) {
      if (Text* label = marker->transform()->GetChild(0)->gameObject()->GetComponent<Text>()) {
        label->text = AmountText(reward.x);
      }
    }
    marker->transform()->SetLocalPosition({x, 0.0f, 0.0f});
  }
  // Hidden again so that the templates are neither drawn nor treated by StepRoad as presents.
  for (Transform* t : templates) {
    if (t != nullptr) t->gameObject()->SetActive(false);
  }

  // The marker of the point value `start` stands where the bus does.
  const float startX = kCarX - pixelsPerPoint * static_cast<float>(start);
  row->SetLocalPosition({startX, -10.0f, 0.0f});
  Transform* item = _pnlItem.get() != nullptr ? _pnlItem->transform() : nullptr;
  Transform* car = _imgCar.get() != nullptr ? _imgCar->transform() : nullptr;
  // Measured after the row has been placed, because the rectangles are taken from world positions.
  const ScreenRect itemRect = RectOf(item);
  const ScreenRect carRect = RectOf(car);
  for (Transform* child : row->children()) {
    const ScreenRect r = RectOf(child);
    // Presents already in view begin opaque. Those outside the panel or under the bus begin
    // hidden, and a hidden one under the bus is not paid, since StepRoad pays at full alpha.
    if (CanvasGroup* group = GroupOf(child)) group->alpha = r.Overlaps(itemRect) && !r.Overlaps(carRect) ? 1.0f : 0.0f;
  }

  // Tyres turn with the road.
  for (int i = 0; i < 2; ++i) {
    _tireTweens[i].Kill();
    Image* tire = (i == 0 ? _imgTire1 : _imgTire2).get();
    if (tire == nullptr) continue;
    _tireTweens[i] = DOLocalRotate(tire->transform(), {0.0f, 0.0f, -3.0f * distance}, duration, RotateMode::Fast)
                         .SetEase(Ease::Linear)
                         .SetUpdate(true);
  }

  // Road move: the row slides left; presents fade in on the road and are paid at the bus.
  tweener_road2.Kill();
  tweener_road2 = Tweens::Float(startX, startX - distance, duration,
                                [self](float value) {
                                  if (GameResultPopup* popup = self.get()) popup->StepRoad(value);
                                })
                      .SetEase(Ease::Linear)
                      .SetUpdate(true)
                      .SetLink(gameObject())
                      .OnComplete([self] {
                        if (GameResultPopup* popup = self.get()) popup->Refresh_RewardBtns();
                      });
}

// Runs on each update of the row's tween. It moves the row to x, then takes each active marker one
// stage further: a hidden one inside the panel starts to fade in, and an opaque one at the bus is
// paid.
void GameResultPopup::StepRoad(float x) {
  Transform* row = ItemRow();
  if (row == nullptr) return;
  // Must be read before the row is moved, as the old position is the only record of the last step.
  // A move to the right counts as no way covered.
  const float moved = std::max(0.0f, row->localPosition().x - x);
  row->SetLocalPosition({x, 0.0f, 0.0f});
  Transform* item = _pnlItem.get() != nullptr ? _pnlItem->transform() : nullptr;
  Transform* car = _imgCar.get() != nullptr ? _imgCar->transform() : nullptr;
  const ScreenRect itemRect = RectOf(item);
  // A slow frame moves the row further than the bus is wide: a present counts as reaching
  // the bus when it touched it anywhere along this step's way.
  ScreenRect carRect = RectOf(car);
  // The row moves in the panel's local units, while the rectangles are in world units, so the way
  // is scaled to match.
  const float sweep = moved * (item != nullptr ? std::abs(item->lossyScale().x) : 1.0f);
  // Markers come from the right, so the bus is stretched to the right by the way covered, with its
  // left edge fixed. A bus from 60 to 140 has centre 100 and half 40; a sweep of 60 makes them 130
  // and 70, which is 60 to 200.
  carRect.centre.x += sweep * 0.5f;
  carRect.half.x += sweep * 0.5f;
  // Paying a marker adds nothing to the row, so its children can be walked as they are.
  for (Transform* child : std::vector<Transform*>(row->children())) {
    if (!child->gameObject()->activeSelf()) continue;
    const ScreenRect r = RectOf(child);
    const bool atBus = r.Overlaps(carRect);
    const float alpha = AlphaOf(child);
    if (!atBus && itemRect.Contains(r.centre) && alpha <= 0.0f) {
      CanvasGroup* group = GroupOf(child);
      // The alpha can still be zero just after a fade has begun; without the IsTweening check the
      // next step could start a second one.
      if (group != nullptr && !Tweens::IsTweening(group)) DOFade(group, 1.0f, 1.0f).SetUpdate(true);
    } else if (atBus && alpha >= 1.0f) {
      PayMarker(child);
    }
  }
}

// Pays one marker by sending a copy up from the bus while the marker itself is hidden. The marker
// stays in the row, which keeps the row's children unchanged during StepRoad's walk.
void GameResultPopup::PayMarker(Transform* marker) {
  ++_paidCount;
  AudioManager::Instance()->PlaySFX(kPaidSound, 0, 0, false);
  Transform* car = _imgCar.get() != nullptr ? _imgCar->transform() : nullptr;
  if (car != nullptr) {
    GameObject* copy = CopyWidget(marker, car);
    if (copy != nullptr) {
      Transform* t = copy->transform();
      // The copy hangs under the bus picture, so it is given the marker's world position to start
      // exactly where the marker was.
      t->SetPosition(marker->position());
      // The child's name tells gold from other presents. The amount is read back from the text
      // that RewardAnimation wrote, and false adds it to the gold shown.
      if (t->childCount() > 0 && t->GetChild(0)->gameObject()->name() == "lblGold") {
        if (Text* label = t->GetChild(0)->gameObject()->GetComponent<Text>()) Refresh_Gold(ParseInt(label->text), false);
      }
      if (CanvasGroup* group = GroupOf(t)) {
        Tweens::Kill(group);
        group->alpha = 1.0f;
        DOFade(group, 0.0f, 1.0f).SetUpdate(true);
      }
      // The rise and the fade both last one second, so the copy is destroyed when it has become
      // invisible. The Ref covers the case where it went away earlier with the popup.
      Ref<GameObject> owned(copy);
      DOLocalMoveY(t, kPaidRise, 1.0f).SetUpdate(true).OnComplete([owned] {
        if (GameObject* object = owned.get()) Destroy(object);
      });
    }
  }
  if (CanvasGroup* group = GroupOf(marker)) {
    // A running fade would raise the alpha again after it is set to zero, so it is ended first.
    Tweens::Kill(group);
    group->alpha = 0.0f;
  }
}

// ---- Gold -----------------------------------------------------------------------------

void GameResultPopup::Refresh_Gold(int gold, bool isImmidiatly) {
  // The flag changes what gold means: with it, the total to show at once; without it, an amount to
  // add to the number on the label.
  if (isImmidiatly) {
    if (Text* label = _lblGold.get()) label->text = std::to_string(gold);
    if (_gameMode == GameMode::GM_CHALLENGE) {
      if (Text* challenge = _lblChallenge.get()) challenge->text = "0";
    }
    return;
  }
  // Each label has its own tween, so counting up one does not cut off the other.
  if (_gameMode == GameMode::GM_CHALLENGE) CountUp(_lblChallenge.get(), tweener_gold2, gold);
  CountUp(_lblGold.get(), tweener_gold, gold);
}

// Takes the number on the label as the start and adds gold to it: a label at 100 with 50 more runs
// to 150 in 0.2 seconds. The old tween is ended first so that two never write to one label.
void GameResultPopup::CountUp(Text* label, Tween& tween, int gold) {
  tween.Kill();
  if (label == nullptr) return;
  const int from = ParseInt(label->text);
  const int to = from + gold;
  Ref<Text> target(label);
  tween = Tweens::Float(static_cast<float>(from), static_cast<float>(to), 0.2f,
                        [target](float value) {
                          if (Text* t = target.get()) t->text = std::to_string(static_cast<int>(std::lround(value)));
                        })
              .SetEase(Ease::Linear)
              .SetUpdate(true)
              .SetLink(label->gameObject())
              .OnComplete([target, to] {
                // Writes the integer itself, because the tween runs on floats, which stop holding
                // every whole number at 16777216; a target of 16777217 would otherwise end one
                // short.
                if (Text* t = target.get()) t->text = std::to_string(to);
              });
}

}  // namespace dm::game
