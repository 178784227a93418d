#!/usr/bin/env python3
"""Lays out the default maps: writes data/Maps/<map>/grid.txt and map.ini.

The layouts are authored data; this script is how they were drawn, and it can
be run again after a change (python3 tools/gamedata/mapdesign.py). It places
objects on a 256 px lattice, waypoints on the lattice nodes between them,
links the nodes that can walk to each other, and checks what the data tests
check: spawn points and power-ups on dry land and clear of obstacles, every
link clear, no dead ends, and in capture the flag one emergency chain per
team and half of the map that ends at the team's base.
"""
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CELLS = 128
STEP = 256
NODES = 16
CLEAR = 24  # px a link keeps from every obstacle

# Obstacles in model space (px at the default scale), as the generator writes them.
def rect(x0, y0, x1, y1):
    return [(x0, y0, x1, y0, x1, y1), (x0, y0, x1, y1, x0, y1)]

def octagon(radii):
    pts = []
    for i in range(8):
        a = 2 * math.pi * (i + 0.5) / 8
        pts.append((round(radii[i] * math.sin(a) * 50), round(radii[i] * math.cos(a) * 50)))
    return [(pts[0][0], pts[0][1], pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1]) for i in range(1, 7)]

SHAPES = {
    'Crate': rect(-32, -32, 32, 32),
    'Wall': rect(-160, -16, 160, 16),
    'Hut': rect(-80, -64, 80, 64),
    'Rock': octagon([0.96, 0.86, 0.92, 0.8, 0.95, 0.84, 0.9, 0.82]),
    'Pillar': octagon([0.48] * 8),
    'Canopy': sum((rect(94 * sx - 6, 69 * sy - 6, 94 * sx + 6, 69 * sy + 6) for sx in (-1, 1) for sy in (-1, 1)), []),
    'Bridge': [],
}

def turn(x, y, angle):
    a = math.radians(angle)
    return x * math.cos(a) + y * math.sin(a), -x * math.sin(a) + y * math.cos(a)

class Map:
    def __init__(self, name):
        self.name = name
        self.grid = [['.'] * CELLS for _ in range(CELLS)]  # [y][x]
        self.objects = []  # (name, x, y, angle, layer)
        self.tris = []
        self.spawns = []
        self.powerups = []
        self.lights = []
        self.settings = ''

    def cell(self, x, y, ch):
        if 0 <= x < CELLS and 0 <= y < CELLS:
            self.grid[y][x] = ch

    def obj(self, name, x, y, angle=0, layer='mid'):
        self.objects.append((name, x, y, angle, layer))
        for t in SHAPES[name]:
            pts = []
            for k in range(3):
                rx, ry = turn(t[2 * k], t[2 * k + 1], angle)
                pts.append((round(rx) + x, round(ry) + y))
            self.tris.append(pts)

    def water(self, x, y):
        c = self.grid[min(CELLS - 1, int(y) // 32)][min(CELLS - 1, int(x) // 32)]
        return c.isdigit()

def inside(p, t):
    (ax, ay), (bx, by), (cx, cy) = t
    d1 = (p[0] - bx) * (ay - by) - (ax - bx) * (p[1] - by)
    d2 = (p[0] - cx) * (by - cy) - (bx - cx) * (p[1] - cy)
    d3 = (p[0] - ax) * (cy - ay) - (cx - ax) * (p[1] - ay)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)

def seg_point(p, a, b):
    vx, vy = b[0] - a[0], b[1] - a[1]
    l2 = vx * vx + vy * vy
    t = 0 if l2 == 0 else max(0, min(1, ((p[0] - a[0]) * vx + (p[1] - a[1]) * vy) / l2))
    return math.hypot(p[0] - a[0] - vx * t, p[1] - a[1] - vy * t)

def seg_seg(a, b, c, d):
    def cross(o, p, q):
        return (p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0])
    d1, d2, d3, d4 = cross(c, d, a), cross(c, d, b), cross(a, b, c), cross(a, b, d)
    if ((d1 > 0) != (d2 > 0)) and ((d3 > 0) != (d4 > 0)):
        return 0.0
    return min(seg_point(a, c, d), seg_point(b, c, d), seg_point(c, a, b), seg_point(d, a, b))

def seg_tri(a, b, t):
    if inside(a, t) or inside(b, t):
        return 0.0
    return min(seg_seg(a, b, t[i], t[(i + 1) % 3]) for i in range(3))

def clear(m, a, b, margin=CLEAR):
    return all(seg_tri(a, b, t) >= margin for t in m.tris)

def steering(a, b):
    """The bots' path: both axes until one is within 16 px, then the other."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    s = max(0, min(abs(dx), abs(dy)) - 16)
    corner = (a[0] + math.copysign(s, dx), a[1] + math.copysign(s, dy))
    return [a, corner, b]

def walkable(m, a, b, margin=CLEAR):
    if not clear(m, a, b, margin):
        return False
    path = steering(a, b)
    return all(clear(m, path[i], path[i + 1], margin) for i in range(len(path) - 1))

def node(i, j):
    return (128 + STEP * i, 128 + STEP * j)

def free_point(m, p, margin=40):
    if not (32 < p[0] < 4064 and 32 < p[1] < 4064):
        return False
    return all(seg_tri(p, p, t) >= margin for t in m.tris)

# ---- waypoint graphs ---------------------------------------------------------

def lattice(m, avoid=()):
    """Nodes and links of the lattice that are clear; pruned of dead ends."""
    nodes = {}
    for i in range(NODES):
        for j in range(NODES):
            p = node(i, j)
            if free_point(m, p, 48):
                nodes[(i, j)] = p
    links = {k: set() for k in nodes}
    for (i, j) in nodes:
        for di, dj in ((1, 0), (0, 1), (1, 1), (1, -1)):
            k = (i + di, j + dj)
            if k not in nodes:
                continue
            a, b = nodes[(i, j)], nodes[k]
            if any(seg_point(c, a, b) < 40 for c in avoid):
                continue
            if walkable(m, a, b):
                links[(i, j)].add(k)
                links[k].add((i, j))
    # Keep the largest connected part, without dead ends.
    changed = True
    while changed:
        changed = False
        for k in list(links):
            if len(links[k]) < 2:
                for n in links[k]:
                    links[n].discard(k)
                del links[k]
                changed = True
        seen, best = set(), set()
        for k in links:
            if k in seen:
                continue
            part, todo = set(), [k]
            while todo:
                c = todo.pop()
                if c in part:
                    continue
                part.add(c)
                todo.extend(links[c])
            seen |= part
            if len(part) > len(best):
                best = part
        for k in list(links):
            if k not in best:
                for n in links[k]:
                    links[n].discard(k)
                del links[k]
                changed = True
    return {k: nodes[k] for k in links}, links

class Waypoints:
    def __init__(self):
        self.pos = []
        self.team = []
        self.joints = []
        self.emergency = []

    def add(self, p, team):
        self.pos.append(p)
        self.team.append(team)
        self.joints.append([])
        self.emergency.append(-1)
        return len(self.pos) - 1

    def link(self, a, b):
        for x, y in ((a, b), (b, a)):
            if y not in self.joints[x] and len(self.joints[x]) < 8:
                self.joints[x].append(y)
        assert b in self.joints[a] or a in self.joints[b], 'no room for a link'

def add_graph(wp, nodes, links, team):
    index = {}
    for k in sorted(nodes):
        index[k] = wp.add(nodes[k], team)
    for k in sorted(links):
        for n in sorted(links[k]):
            if k < n:
                wp.link(index[k], index[n])
    return index

# ---- the maps -----------------------------------------------------------------

def disc(m, cx, cy, r0, r1, ch):
    for y in range(CELLS):
        for x in range(CELLS):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if r0 <= d < r1:
                m.cell(x, y, ch(d) if callable(ch) else ch)

def sprinkle(m, rnd, ch, count, where):
    n = 0
    while n < count:
        x, y = rnd.randrange(CELLS), rnd.randrange(CELLS)
        if m.grid[y][x] == '.' and where(x, y):
            m.grid[y][x] = ch
            n += 1

def wenhut():
    m = Map('DM_WenHut')
    rnd = random.Random(1)
    # Pond in the middle, a stream to the north-east, sand round the water.
    disc(m, 64, 64, 0, 13.5, ':')
    disc(m, 64, 64, 0, 11, lambda d: str(max(1, min(7, int(7 - d * 0.6)))))
    for t in range(0, 80):
        x, y = 64 + 8 + t * 0.7, 64 - 8 - t * 0.7
        for w in range(-2, 3):
            for v in range(-2, 3):
                cx, cy = int(x + w * 0.5), int(y + v * 0.5)
                if 0 <= cx < CELLS and 0 <= cy < CELLS and not m.grid[cy][cx].isdigit():
                    m.grid[cy][cx] = '2' if abs(w) + abs(v) <= 2 else ':'
    # Dirt paths from the village to the edges.
    for t in range(CELLS):
        for w in (-1, 0, 1):
            for (x, y) in ((t, 96 + w), (32 + w, t)):
                if m.grid[y][x] == '.':
                    m.grid[y][x] = ','
    # Palms on the sand, trees along the edges, grass about.
    for a in range(0, 360, 24):
        x, y = int(64 + 12.3 * math.cos(math.radians(a))), int(64 + 12.3 * math.sin(math.radians(a)))
        if m.grid[y][x] == ':':
            m.grid[y][x] = 'P'
    sprinkle(m, rnd, 'T', 70, lambda x, y: min(x, y, CELLS - 1 - x, CELLS - 1 - y) < 5)
    sprinkle(m, rnd, 'g', 160, lambda x, y: True)
    # Huts round the pond, fences of crates and rocks, a bridge over the stream.
    for (i, j) in ((5, 5), (9, 5), (4, 8), (10, 8), (5, 11), (9, 11), (7, 12), (3, 3)):
        m.obj('Hut', STEP * i, STEP * j, 0 if (i + j) % 2 else 90)
    for (i, j) in ((2, 6), (2, 7), (2, 10), (12, 6), (12, 11), (6, 2), (8, 2), (11, 13), (3, 13), (13, 3), (1, 1), (14, 14)):
        m.obj('Crate', STEP * i, STEP * j, 0)
    for (i, j) in ((1, 4), (3, 9), (13, 9), (6, 14), (10, 1), (14, 6), (1, 12), (11, 3)):
        m.obj('Rock', STEP * i, STEP * j, 45 * ((i + j) % 4))
    m.obj('Bridge', 2432, 1664, 45, 'back')
    m.obj('Canopy', STEP * 7, STEP * 4, 0, 'fore')
    m.obj('Canopy', STEP * 12, STEP * 8, 90, 'fore')
    m.obj('Canopy', STEP * 4, STEP * 12, 0, 'fore')
    m.obj('Wall', 1024, 3584, 0)
    m.obj('Wall', 3072, 512, 90)
    m.obj('Pillar', STEP * 6, STEP * 9, 0)
    m.obj('Pillar', STEP * 8, STEP * 9, 0)
    m.settings = ('[Sky]\nname=sky_cloudy.bmp\nvelocity_x=60\nvelocity_y=30\ncam_sensit=10\n[Texture]\nname=grass.bmp\n'
                  '[Music]\nname=DM_WenHut.ogg\n[Weather]\nstorm=0\n'
                  '[Ambient]\nred=210\ngreen=190\nblue=170\nname=DM_WenHut.ogg\n')
    m.lights = [('lamp', p) for p in ((1536, 1536), (2560, 1536), (1536, 2560), (2560, 2560),
                                      (1024, 3072), (3072, 3072), (1024, 1024), (2048, 3200))]
    return m

def arena():
    m = Map('DM_Arena')
    rnd = random.Random(2)
    # Stone floor inside the ring, a shallow pool in the middle.
    for y in range(4, 124):
        for x in range(4, 124):
            if min(x, y, 127 - x, 127 - y) < 8 or (40 <= x < 88 and 40 <= y < 88):
                m.cell(x, y, '_')
    disc(m, 64, 64, 0, 9, lambda d: '2' if d < 5 else '1')
    disc(m, 64, 64, 9, 10.5, ':')
    sprinkle(m, rnd, 'g', 40, lambda x, y: 10 < x < 118 and 10 < y < 118)
    # The ring: walls along every edge with gaps, clear of the outermost lattice row.
    for k in range(12):
        if k in (2, 5, 6, 9):
            continue
        x = 224 + 320 * k
        m.obj('Wall', x, 48, 0)
        m.obj('Wall', x, 4048, 0)
        m.obj('Wall', 48, x, 90)
        m.obj('Wall', 4048, x, 90)
    # Pillars in a ring, crates in pairs, canopies at two corners.
    for a in range(0, 360, 45):
        i = round(8 + 4.5 * math.cos(math.radians(a)))
        j = round(8 + 4.5 * math.sin(math.radians(a)))
        m.obj('Pillar', STEP * i, STEP * j, 0)
    for (i, j) in ((3, 3), (12, 3), (3, 12), (12, 12), (8, 2), (2, 8), (14, 8), (8, 14), (6, 6), (10, 10)):
        m.obj('Crate', STEP * i, STEP * j, 0)
    for (i, j) in ((5, 10), (11, 5)):
        m.obj('Rock', STEP * i, STEP * j, 0)
    m.obj('Canopy', STEP * 2, STEP * 2, 0, 'fore')
    m.obj('Canopy', STEP * 14, STEP * 14, 0, 'fore')
    m.obj('Bridge', 2048, 2048, 90, 'back')
    m.settings = ('[Sky]\nname=sky_cloudy.bmp\nvelocity_x=250\nvelocity_y=120\ncam_sensit=10\n[Texture]\nname=sand.bmp\n'
                  '[Music]\nname=DM_Arena.ogg\n[Weather]\nstorm=1\n'
                  '[Ambient]\nred=255\ngreen=255\nblue=255\nname=wind.ogg\n')
    return m

RED_BASE = (256, 2048)
BLUE_BASE = (3840, 2048)

def twin():
    m = Map('CTF_Twin')
    rnd = random.Random(3)
    # The river between the halves, sandy banks, stone round the bases.
    for y in range(CELLS):
        wob = int(round(1.5 * math.sin(y / 9)))
        for x in range(60 + wob, 68 + wob):
            m.cell(x, y, ':' if x in (60 + wob, 67 + wob) else ('4' if 62 + wob <= x < 66 + wob else '2'))
    for (bx, by) in (RED_BASE, BLUE_BASE):
        for y in range(by // 32 - 7, by // 32 + 7):
            for x in range(bx // 32 - 6, bx // 32 + 7):
                if 0 <= x < CELLS:
                    m.cell(x, y, '_')
    for y in (20, 108):
        for x in range(CELLS):
            if m.grid[y][x] == '.':
                m.grid[y][x] = ','
    sprinkle(m, rnd, 'T', 60, lambda x, y: (y < 6 or y > 121) and abs(x - 64) > 8)
    sprinkle(m, rnd, 'g', 120, lambda x, y: abs(x - 64) > 8)
    for y in range(4, 124, 10):
        x = 58 + int(round(1.5 * math.sin(y / 9)))
        if m.grid[y][x] == '.':
            m.grid[y][x] = 'P'
        x = 69 + int(round(1.5 * math.sin(y / 9)))
        if m.grid[y][x] == '.':
            m.grid[y][x] = 'P'
    # West half, mirrored east. Walls lie across the lanes' gaps only.
    west = [('Wall', 768, 1792, 0, 'mid'), ('Wall', 768, 2304, 0, 'mid'),
            ('Canopy', 512, 1536, 0, 'fore'), ('Canopy', 512, 2560, 0, 'fore'),
            ('Crate', 1024, 1024, 0, 'mid'), ('Crate', 1024, 3072, 0, 'mid'), ('Crate', 1280, 2048, 0, 'mid'),
            ('Rock', 1536, 768, 0, 'mid'), ('Rock', 1536, 3328, 45, 'mid'), ('Pillar', 1280, 1536, 0, 'mid'),
            ('Pillar', 1280, 2560, 0, 'mid'), ('Wall', 1536, 512, 0, 'mid'), ('Wall', 1536, 3584, 0, 'mid'),
            ('Hut', 768, 512, 0, 'mid'), ('Hut', 768, 3584, 0, 'mid'), ('Crate', 1792, 1792, 0, 'mid'),
            ('Crate', 1792, 2304, 0, 'mid')]
    for (n, x, y, a, layer) in west:
        m.obj(n, x, y, a, layer)
        m.obj(n, 4096 - x, y, (360 - a) % 360, layer)
    for y in (896, 2048, 3200):
        m.obj('Bridge', 2048, y, 90, 'back')
    m.settings = ('[Sky]\nname=sky_night.bmp\nvelocity_x=40\nvelocity_y=20\ncam_sensit=10\n[Texture]\nname=grass.bmp\n'
                  '[Music]\nname=CTF_Twin.ogg\n[Weather]\nstorm=0\n'
                  '[Ambient]\nred=70\ngreen=80\nblue=120\nname=night.ogg\n'
                  '[RedFlagBase]\nxpos=%d\nypos=%d\n[BlueFlagBase]\nxpos=%d\nypos=%d\n' % (RED_BASE + BLUE_BASE))
    lamps = [(1024 + 256 * k * 2, 1152) for k in range(3)] + [(1024 + 512 * k, 2944) for k in range(3)]
    lamps = lamps + [(4096 - x, y) for (x, y) in lamps]
    m.lights = [('lamp', p) for p in lamps] + [('torch', (256, 1792)), ('torch', (3840, 1792)),
                                               ('spot', (256, 2304)), ('spot', (3840, 2304))]
    return m

# ---- placing and checking ------------------------------------------------------

def place_points(m, wp, team_of, count, offset, want, candidates):
    """Spawn points (or power-ups) next to lattice nodes: dry, clear, with a walkable fitting waypoint."""
    out = []
    for (i, j) in candidates:
        if len(out) == count:
            break
        p = node(i, j)
        q = (p[0] + offset[0], p[1] + offset[1])
        if m.water(*q) or not free_point(m, q, 40):
            continue
        if want == 'spawn':
            team = team_of((i, j))
            best, bd = None, 300
            for k, w in enumerate(wp.pos):
                if wp.team[k] not in (team, -1):
                    continue
                d = math.hypot(w[0] - q[0], w[1] - q[1])
                if d < bd:
                    best, bd = k, d
            if best is None or not walkable(m, q, wp.pos[best]):
                continue
        out.append(q)
    assert len(out) == count, '%s: only %d of %d points' % (m.name, len(out), count)
    return out

def deathmatch(m):
    nodes, links = lattice(m)
    wp = Waypoints()
    add_graph(wp, nodes, links, -1)
    order = sorted(nodes, key=lambda k: ((k[0] * 7 + k[1] * 11) % 16, k))
    spread = [k for k in order if (k[0] + k[1]) % 2 == 0]
    m.spawns = [(p, -1) for p in place_points(m, wp, lambda k: -1, 32, (56, 56), 'spawn', spread)]
    rest = [k for k in order if (k[0] + k[1]) % 2 == 1]
    m.powerups = place_points(m, wp, None, 16, (-64, 64), 'powerup', rest[::3] + rest)
    return wp

def ctf(m):
    bases = (RED_BASE, BLUE_BASE)
    nodes, links = lattice(m, avoid=bases)
    assert len(nodes) == NODES * NODES, 'every lattice node must stay for the chains'
    wp = Waypoints()
    for team in (0, 1):
        idx = add_graph(wp, nodes, links, team)
        own, enemy = bases[team], bases[1 - team]
        # Two chain ends beside the own base, one waypoint on the enemy base.
        sx = 1 if team == 0 else -1
        t_up = wp.add((own[0] - 14 * sx, own[1] - 14), team)
        t_down = wp.add((own[0] - 14 * sx, own[1] + 14), team)
        e = wp.add(enemy, team)
        home = 0 if team == 0 else 15   # the lattice column at the own base
        far = 15 - home
        wp.link(t_up, t_down)
        for t, row in ((t_up, 7), (t_down, 8)):
            wp.link(t, idx[(home, row)])
            wp.link(t, idx[(home + sx, row)])
        for row in (7, 8):
            wp.link(e, idx[(far, row)])
            wp.link(e, idx[(far - sx, row)])
        # Rows snake towards the own base: the upper half ends in row 7, the lower in row 8.
        def snake(rows):
            path = []
            for n, row in enumerate(rows):
                towards_home = (len(rows) - 1 - n) % 2 == 0
                cols = list(range(NODES))
                if (home == 0) == towards_home:
                    cols.reverse()
                path += [idx[(c, row)] for c in cols]
            return path
        upper = snake(list(range(0, 8)))
        lower = snake(list(range(15, 7, -1)))
        # Through the enemy base on the way along row 7.
        a, b = idx[(far, 7)], idx[(far - sx, 7)]
        k = upper.index(a)
        assert upper[k + 1] == b
        upper.insert(k + 1, e)
        for chain, end in ((upper, t_up), (lower, t_down)):
            chain.append(end)
            for k in range(1, len(chain)):
                wp.emergency[chain[k]] = chain[k - 1]
                assert walkable(m, wp.pos[chain[k - 1]], wp.pos[chain[k]]), 'chain step blocked'
    # Sixteen spawn points per team round its base.
    red = [(i, j) for i in range(0, 3) for j in range(4, 12)]
    blue = [(15 - i, j) for (i, j) in red]
    m.spawns = [(p, 0) for p in place_points(m, wp, lambda k: 0, 16, (64, 64), 'spawn', red)]
    m.spawns += [(p, 1) for p in place_points(m, wp, lambda k: 1, 16, (-64, 64), 'spawn', blue)]
    mids = [(i, j) for j in (2, 5, 10, 13) for i in (4, 6, 9, 11)]
    m.powerups = place_points(m, wp, None, 16, (0, 128), 'powerup', mids + [(i, j) for i in range(3, 13) for j in range(16)])
    return wp

def check(m, wp):
    n = len(wp.pos)
    for k in range(n):
        cand = set(j for j in wp.joints[k] if wp.team[j] in (wp.team[k], -1))
        cand |= set(i for i in range(n) if k in wp.joints[i] and wp.team[i] in (wp.team[k], -1))
        assert len(cand) >= 2, '%s: waypoint %d is a dead end' % (m.name, k)
        for j in wp.joints[k]:
            assert walkable(m, wp.pos[k], wp.pos[j]) and walkable(m, wp.pos[j], wp.pos[k]), \
                '%s: link %d-%d blocked' % (m.name, k, j)

def write(m, wp):
    folder = os.path.join(ROOT, 'data', 'Maps', m.name)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'grid.txt'), 'w', newline='') as f:
        f.write(''.join(''.join(r) + '\n' for r in m.grid))
    out = [m.settings]
    for n, (name, p) in enumerate(m.lights):
        out.append('[Light_%d]\nname=%s\nxpos=%d\nypos=%d\n' % (n, name, p[0], p[1]))
    types = [0, 1, 2, 3, 0, 4, 5, 6, 0, 1, 2, 3, 0, 4, 5, 6]
    for n, p in enumerate(m.powerups):
        out.append('[PowerUp_%d]\nxpos=%d\nypos=%d\ntype=%d\n' % (n, p[0], p[1], types[n]))
    for n, (p, team) in enumerate(m.spawns):
        out.append('[SpawnPt_%d]\nxpos=%d\nypos=%d\nteam=%d\n' % (n, p[0], p[1], team))
    for k in range(len(wp.pos)):
        s = '[WayPt_%d]\nxpos=%d\nypos=%d\nteam=%d\nemergency=%d\n' % (k, wp.pos[k][0], wp.pos[k][1], wp.team[k],
                                                                      wp.emergency[k])
        for j in range(8):
            s += 'joint%d=%d\n' % (j, wp.joints[k][j] if j < len(wp.joints[k]) else -1)
        out.append(s)
    for n, (name, x, y, angle, layer) in enumerate(m.objects):
        out.append('[Object_%d]\nname=%s\nangle=%d\ntexscale=512\nobjscale=50000\nobjscalex=1000\nobjscaley=1000\n'
                   'xpos=%d\nypos=%d\nfore=%d\nback=%d\n' % (n, name, angle * 10000, x, y, layer == 'fore',
                                                             layer == 'back'))
    with open(os.path.join(folder, 'map.ini'), 'w', newline='') as f:
        f.write(''.join(out).replace('\n', '\r\n'))
    print('%s: %d objects, %d waypoints, %d spawn points, %d power-ups, %d lights' % (
        m.name, len(m.objects), len(wp.pos), len(m.spawns), len(m.powerups), len(m.lights)))

def main():
    for m, kind in ((wenhut(), deathmatch), (arena(), deathmatch), (twin(), ctf)):
        wp = kind(m)
        check(m, wp)
        write(m, wp)
    folder = os.path.join(ROOT, 'data', 'Maps', 'Editor', 'Template')
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'map.ini'), 'w', newline='') as f:
        f.write('[Sky]\r\nname=sky_cloudy.bmp\r\n[Texture]\r\nname=grass.bmp\r\n[Ambient]\r\nred=255\r\ngreen=255\r\n'
                'blue=255\r\n[Weather]\r\nstorm=0\r\n[Music]\r\nname=_silence\r\n')
    return 0

if __name__ == '__main__':
    sys.exit(main())
