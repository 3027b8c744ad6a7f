"""Every shortest way at once. On a road grid many ways to a goal are equally short, and which of
them the game's route finder takes is down to rounding: a turn hint or a badge placed on the way
the generator happened to find may lie off the way the player is shown. The band holds all the
ways within TIE_METRES of the shortest, so that hints go only where every such way turns alike
and badges only where every such way passes."""
import heapq
import math

TIE_METRES = 1.0  # ways this close to the shortest count as equally short


def carriageway_of(graph, lane):
    """The lanes going one way along one stretch of road share a name but for the lane number."""
    return graph.lanes[lane]["id"][:-1]


class Band:
    """The shortest ways from `a_along` metres along lane `a_lane` to `b_along` along `b_lane`.
    START stands for the start's own piece of lane."""

    START = -1

    def __init__(self, graph, a_lane, a_along, b_lane, b_along):
        self.graph = graph
        self.a_lane, self.b_lane = a_lane, b_lane
        n = len(graph.lanes)
        lanes = graph.lanes

        def chord(x, y):
            p, q = lanes[x]["points"][-1], lanes[y]["points"][0]
            return math.hypot(p[0] - q[0], p[1] - q[1])

        self.direct = a_lane == b_lane and b_along >= a_along
        # Metres from each lane's start to the goal.
        into = [[] for _ in range(n)]
        for x in range(n):
            for y in lanes[x]["next"]:
                into[y].append(x)
        to_goal = [math.inf] * n
        to_goal[b_lane] = b_along
        heap = [(b_along, b_lane)]
        while heap:
            c, y = heapq.heappop(heap)
            if c > to_goal[y]:
                continue
            for x in into[y]:
                cx = lanes[x]["length"] + chord(x, y) + c
                if cx < to_goal[x]:
                    to_goal[x] = cx
                    heapq.heappush(heap, (cx, x))
        # Metres from the start to each lane's start.
        from_start = [math.inf] * n
        first = lanes[a_lane]["length"] - a_along
        heap = []
        for y in lanes[a_lane]["next"]:
            c = first + chord(a_lane, y)
            if c < from_start[y]:
                from_start[y] = c
                heapq.heappush(heap, (c, y))
        while heap:
            c, x = heapq.heappop(heap)
            if c > from_start[x] or x == b_lane:
                continue
            for y in lanes[x]["next"]:
                cy = c + lanes[x]["length"] + chord(x, y)
                if cy < from_start[y]:
                    from_start[y] = cy
                    heapq.heappush(heap, (cy, y))
        self.metres = b_along - a_along if self.direct else from_start[b_lane] + b_along
        # The edges of the band: (from, to) junction passages on some shortest way.
        self.edges = []
        if not self.direct and self.metres < math.inf:
            limit = self.metres + TIE_METRES
            for y in lanes[a_lane]["next"]:
                if first + chord(a_lane, y) + to_goal[y] <= limit:
                    self.edges.append((self.START, y))
            for x in range(n):
                if x == b_lane or from_start[x] == math.inf:
                    continue
                for y in lanes[x]["next"]:
                    if from_start[x] + lanes[x]["length"] + chord(x, y) + to_goal[y] <= limit:
                        self.edges.append((x, y))
        self._count(from_start)

    def _count(self, from_start):
        """How many shortest ways reach each lane and how many go on from it to the goal."""
        self.ways_in, self.ways_on = {self.START: 1}, {self.b_lane: 1}
        order = sorted({y for _, y in self.edges}, key=lambda x: from_start[x])
        for y in order:
            self.ways_in[y] = sum(self.ways_in.get(x, 0) for x, z in self.edges if z == y)
        for x in reversed([self.START] + order):
            if x != self.b_lane:
                self.ways_on[x] = sum(self.ways_on.get(z, 0) for w, z in self.edges if w == x)
        self.ways = 1 if self.direct else self.ways_in.get(self.b_lane, 0)

    def through(self, lane):
        """How many of the shortest ways drive along `lane`."""
        if self.direct:
            return 1 if lane == self.a_lane else 0
        if lane == self.a_lane:
            return self.ways
        return self.ways_in.get(lane, 0) * self.ways_on.get(lane, 0)

    def on_every_way(self, lane):
        """Does every shortest way drive along the road stretch of `lane` (its lane or one beside)?"""
        road = carriageway_of(self.graph, lane)
        return sum(self.through(x) for x in range(len(self.graph.lanes))
                   if carriageway_of(self.graph, x) == road) >= self.ways > 0

    def leaving(self, lane):
        """The lanes the shortest ways go on to from the road stretch of `lane`."""
        road = carriageway_of(self.graph, lane)
        out = set()
        for x, y in self.edges:
            here = self.a_lane if x == self.START else x
            if carriageway_of(self.graph, here) == road:
                out.add(y)
        return out

    def lanes_driven(self):
        """Every lane some shortest way drives along."""
        if self.direct:
            return {self.a_lane}
        return {self.a_lane} | {y for _, y in self.edges}
