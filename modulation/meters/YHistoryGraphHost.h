#pragma once

class YHistoryGraph;

// The graph editor that shows history graphs: it draws the graph's two curves from its buffers.
// Declared here, implemented by the GUI.
class YHistoryGraphHost {
 public:
  virtual ~YHistoryGraphHost() = default;
  virtual void AddGraph(YHistoryGraph& graph) = 0;
  // The graph's buffers changed.
  virtual void Refresh(YHistoryGraph& graph) = 0;
};
