// A minimap: the world's roads, places and waypoint, and the player's arrow walking a patrol route. The map
// is drawn again only when something on it has moved, so a still map costs nothing.
const SIZE = 240;
const WORLD = 1000;  // The world is WORLD by WORLD units; the map shows all of it.
const scale = SIZE / WORLD;

const roads = [
    [[80, 900], [300, 640], [520, 600], [760, 320], [930, 120]],
    [[120, 160], [330, 300], [520, 600], [640, 860]],
];
const places = [
    {name: "Keep", at: [300, 640], color: "#e8c85a"},
    {name: "Mill", at: [760, 320], color: "#7fc6e8"},
    {name: "Shrine", at: [330, 300], color: "#c98ae8"},
];
const patrol = [[300, 640], [520, 600], [760, 320], [520, 600]];

const map = document.getElementById("map");
const g = map.getContext("2d");
const state = {step: 0, progress: 0, waypoint: null, drawn: ""};

function toMap([x, y]) {
    return [x * scale, y * scale];
}

function drawTerrain() {
    const ground = g.createRadialGradient(SIZE / 2, SIZE / 2, 10, SIZE / 2, SIZE / 2, SIZE * 0.7);
    ground.addColorStop(0, "#5f8a4a");
    ground.addColorStop(0.7, "#3e6034");
    ground.addColorStop(1, "#22361f");
    g.fillStyle = ground;
    g.fillRect(0, 0, SIZE, SIZE);

    // A lake, as a path with curves.
    g.beginPath();
    g.moveTo(160, 40);
    g.bezierCurveTo(200, 15, 240, 55, 215, 90);
    g.quadraticCurveTo(190, 125, 160, 100);
    g.bezierCurveTo(140, 85, 135, 55, 160, 40);
    g.closePath();
    const water = g.createLinearGradient(150, 30, 215, 110);
    water.addColorStop(0, "#4f8fc0");
    water.addColorStop(1, "#2a5a88");
    g.fillStyle = water;
    g.fill();
}

function drawRoads() {
    g.strokeStyle = "#c8b68a";
    g.lineWidth = 3;
    g.lineJoin = "round";
    g.lineCap = "round";
    for (const road of roads) {
        g.beginPath();
        road.map(toMap).forEach(([x, y], index) => (index ? g.lineTo(x, y) : g.moveTo(x, y)));
        g.stroke();
    }
}

function drawPlaces() {
    g.font = "11px sans-serif";
    for (const place of places) {
        const [x, y] = toMap(place.at);
        g.fillStyle = place.color;
        g.beginPath();
        g.arc(x, y, 5, 0, Math.PI * 2);
        g.fill();
        g.fillStyle = "#f4f0e0";
        g.fillText(place.name, x + 8, y + 4);
    }
}

function drawWaypoint() {
    if (!state.waypoint) return;
    const [x, y] = state.waypoint;
    g.strokeStyle = "#ff5a4a";
    g.lineWidth = 2;
    g.beginPath();
    g.arc(x, y, 7, 0, Math.PI * 2);
    g.stroke();
    g.beginPath();
    g.moveTo(x - 4, y);
    g.lineTo(x + 4, y);
    g.moveTo(x, y - 4);
    g.lineTo(x, y + 4);
    g.stroke();
}

function playerPosition() {
    const from = patrol[state.step], to = patrol[(state.step + 1) % patrol.length];
    const t = state.progress;
    const at = [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t];
    return {at: toMap(at), heading: Math.atan2(to[1] - from[1], to[0] - from[0])};
}

function drawPlayer() {
    const {at: [x, y], heading} = playerPosition();
    g.save();
    g.translate(x, y);
    g.rotate(heading);
    g.beginPath();
    g.moveTo(9, 0);
    g.lineTo(-6, -6);
    g.lineTo(-3, 0);
    g.lineTo(-6, 6);
    g.closePath();
    g.fillStyle = "#ffffff";
    g.fill();
    g.restore();
}

function draw() {
    g.clearRect(0, 0, SIZE, SIZE);
    drawTerrain();
    drawRoads();
    drawPlaces();
    drawWaypoint();
    drawPlayer();
}

// The player walks for a while and then waits at the keep; the map stays as it is while nothing moves.
let walked = 0;
function tick() {
    if (walked < 240) {
        ++walked;
        state.progress += 0.02;
        if (state.progress >= 1) {
            state.progress = 0;
            state.step = (state.step + 1) % patrol.length;
        }
    }
    const picture = JSON.stringify([state.step, state.progress.toFixed(2), state.waypoint]);
    if (picture !== state.drawn) {
        state.drawn = picture;
        draw();
    }
    requestAnimationFrame(tick);
}

map.addEventListener("click", (event) => {
    const box = map.getBoundingClientRect();
    state.waypoint = [event.clientX - box.left, event.clientY - box.top];
    console.log(`waypoint ${state.waypoint.map(Math.round).join(" ")}`);
});

requestAnimationFrame(tick);
