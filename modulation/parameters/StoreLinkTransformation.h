#pragma once

#include "storage/store/YStorableObject.h"

class YParameterLink;
struct YStoreContext;

// Two-way store of a link's transformation settings into the context's item.
void StoreLinkTransformation(YParameterLink& link, const YStoreContext& context);

// The modulation settings of a destination amount: its link's transformation.
class YLinkTransformationStore final : public YStorableObject {
 public:
  explicit YLinkTransformationStore(YParameterLink& link) : link(link) {}
  void Store(const YStoreContext& context) override { StoreLinkTransformation(link, context); }

 private:
  YParameterLink& link;
};
