#pragma once
// The base of media components that draw through a graph component. The link
// does not own the graph; the owner keeps it current as graphs come and go.
class TQuadGraph;

class TCustomMediaComponent {
 public:
  explicit TCustomMediaComponent(TQuadGraph* Graph = nullptr) : QuadGraph_(Graph) {}
  virtual ~TCustomMediaComponent() = default;

  TQuadGraph* QuadGraph() const { return QuadGraph_; }
  void SetQuadGraph(TQuadGraph* Value) { QuadGraph_ = Value; }

  // The owner removed a graph component: a link to it becomes empty.
  void GraphRemoved(const TQuadGraph* Graph) {
    if (QuadGraph_ == Graph) QuadGraph_ = nullptr;
  }
  // The owner added a graph component: an empty link takes it.
  void GraphAdded(TQuadGraph* Graph) {
    if (!QuadGraph_) QuadGraph_ = Graph;
  }

 private:
  TQuadGraph* QuadGraph_;
};
