// The cross-channel family: the transfer-function, coherence and cross-spectrum panes (on the
// spectrum settings record and pages) and the auto- and cross-correlation panes (on their own
// record and pages).
#pragma once

class GraphFamilyRegistry;

// Adds the family's descriptors; a second call adds nothing.
void RegisterCrossChannelFamily(GraphFamilyRegistry& registry);
