function T = noise_tile(noise, pixels, period, varargin)
%NOISE_TILE  A picture of noise that tiles seamlessly, with even contrast.
%   T = NOISE_TILE(NOISE, PIXELS, PERIOD)
%   T = NOISE_TILE(NOISE, PIXELS, PERIOD, ORIGIN)
%   T = NOISE_TILE(..., NAME, VALUE, ...)
%
%   Example: a texture of 256 x 256 pixels, 8 units across, shown 2 x 2
%     T = noise_tile(@simplex, 256, 8);
%     T = (T - min(T(:))) / (max(T(:)) - min(T(:)));   % full contrast
%     imwrite(repmat(T, 2, 2), 'tile.png');
%
%   Refusals that may surprise, each with its own error identifier
%   noise:tile:<argument> for try/catch (pixels, period, level, ...):
%     - PERIOD below 8 units for @gradnoise and @simplex, below 12 for
%       @cellnoise: the copies that the blend mixes would resemble one
%       another (a handle of your own is not checked).
%     - a PERIOD of @gradnoise that is a multiple of 256 units, over which
%       GRADNOISE repeats: its copies are the same values. Call GRADNOISE
%       itself on X = (0:N-1) * 256 / N instead, which tiles by itself.
%     - NOISE given by name, 'simplex': write the handle @simplex.
%
%   Samples NOISE, a function handle called as NOISE(X, Y, Z) such as
%   @gradnoise, @simplex or @cellnoise, on a grid of PIXELS samples (a
%   number, or [rows columns]) that covers PERIOD input units (a number, or
%   [height width]), so that repmat(T, 2, 2) shows no seam: the last
%   column runs on into the first, the last row into the first row. ORIGIN
%   ([x y z], default [0 0 0.5]) is where the tile starts; another ORIGIN
%   gives another tile, as shifts give another pattern of a noise. T(i, j)
%   lies at x = ORIGIN(1) + (j - 1) * width / columns, y = ORIGIN(2) +
%   (i - 1) * height / rows, z = ORIGIN(3).
%
%   Options: those of NOISE_FRACTAL_SUM, for a sum of one octave, which is
%   the noise itself: 'Level' and 'Output' choose what @cellnoise gives
%   (the distance of a level, the difference F2 - F1, the id as a cell
%   value), 'Seed' another pattern, 'Frequency' a finer or coarser one
%   (PERIOD stays in input units; the checks above take PERIOD times
%   FREQUENCY), 'Kind' a billow or ridged fold, 'Warp' and 'WarpAmount' a
%   domain warp. A fractal tile takes a handle to a sum (example below).
%
%   How: T blends NOISE at each sample with its copies one period to the
%   left, one period up, and both, weighted by where the sample lies in
%   the tile. The weights of a position a from 0 to 1 across the tile are
%   cos(pi/2 * s) and sin(pi/2 * s), s = 6a^5 - 15a^4 + 10a^3: their
%   squares add up to 1, so the blend of samples that have nothing to do
%   with one another keeps their spread, and the middle of the tile has the
%   contrast of its edges. (Weights a and 1 - a, whose squares add up to
%   less than 1, halve the spread in the middle.) The blend is taken about
%   the mean of all samples of the tile, so that a noise whose values are
%   not centred on 0, such as the distances of CELLNOISE, keeps its level.
%   The weights reach 0 and 1 with a zero slope, so the tile runs on across
%   its edges without a kink.
%
%   The four copies must not resemble one another, hence the smallest
%   periods: CELLNOISE's cubes are 2.5 units across. Over 2000 tiles of
%   64 x 64 samples with PERIOD 8, the standard deviation at the middle of
%   the tiles was 0.98 times that at their corners for GRADNOISE, 0.99 for
%   SIMPLEX and 1.07 for the distances F1 of CELLNOISE (1.00, 1.01 and 1.02
%   with PERIOD 16); weights a and 1 - a gave 0.50 to 0.55. The step from
%   the last column to the first was 0.97 to 1.01 times the step between
%   the two middle columns. The blend keeps NOISE's bounds only roughly: it
%   can reach sqrt(2) times (along an edge) or 2 times (in the middle) a
%   single sample's distance from the mean, rare as that is. The ids of
%   'Output' 'cell' are flat per cell, and the blend mixes the flat values
%   of the copies near the edges.
%
%   Example: a fractal tile, and cellular borders F2 - F1 from another origin
%     fractal = @(x, y, z) noise_fractal_sum(@gradnoise, 5, 2, 0.5, x, y, z);
%     T = noise_tile(fractal, [128 256], [8 16]);
%     F = noise_tile(@cellnoise, 128, 12, [100 0 0.5], 'Output', 'difference');
%
%   See also GRADNOISE, SIMPLEX, CELLNOISE, NOISE_FRACTAL_SUM, NOISE.

if nargin < 3
  refuse('arguments', 'NOISE, PIXELS and PERIOD are needed');
end
origin = [0 0 0.5];
options = varargin;
if ~isempty(varargin) && ~ischar(varargin{1})
  origin = varargin{1};
  options = varargin(2:end);
end
if ~isa(noise, 'function_handle')
  refuse('noise', 'NOISE must be a function handle such as @gradnoise, @simplex or @cellnoise');
end
if isscalar(pixels)   % a number means a square
  pixels = [pixels pixels];
end
if isscalar(period)
  period = [period period];
end
if ~isnumeric(pixels) || ~isreal(pixels) || numel(pixels) ~= 2 || ...
   ~all(pixels >= 1 & pixels == fix(pixels) & isfinite(pixels))
  refuse('pixels', 'PIXELS must be a whole number of 1 or more, or two of them');
end
if ~isnumeric(period) || ~isreal(period) || numel(period) ~= 2 || ...
   ~all(period > 0 & isfinite(period))
  refuse('period', 'PERIOD must be a positive finite number, or two of them');
end
if ~isnumeric(origin) || ~isreal(origin) || numel(origin) ~= 3 || ~all(isfinite(origin))
  refuse('origin', 'ORIGIN must be [x y z], three finite numbers');
end
if mod(numel(options), 2) ~= 0
  refuse('option', 'options come as name/value pairs after PERIOD, or after ORIGIN');
end
pixels = double(pixels);
period = double(period);
origin = double(origin);
name = regexprep(func2str(noise), '^@', '');
sample = noise;
if ~isempty(options) || strcmp(name, 'cellnoise')
  % The options (and @cellnoise's) go to a sum of one octave, which checks
  % them at the tile's first sample; its refusals are this function's.
  sample = @(x, y, z) noise_fractal_sum(noise, 1, 2, 0.5, x, y, z, options{:});
  try
    sample(origin(1), origin(2), origin(3));
  catch err
    if strncmp(err.identifier, 'noise:fractal_sum:', 18)
      refuse(err.identifier(19:end), strrep(err.message, 'noise_fractal_sum: ', ''));
    end
    rethrow(err);
  end
end
check_period_of_module(name, period * option_frequency(options));

height = period(1);
width = period(2);
[a, b] = meshgrid((0:pixels(2) - 1) / pixels(2), (0:pixels(1) - 1) / pixels(1));
X = origin(1) + a * width;
Y = origin(2) + b * height;
Z = origin(3) + 0 * X;

here = sample(X, Y, Z);
left = sample(X - width, Y, Z);
up = sample(X, Y - height, Z);
both = sample(X - width, Y - height, Z);
level = mean([here(:); left(:); up(:); both(:)]);

[keep_a, take_a] = weights(a);
[keep_b, take_b] = weights(b);
T = level + keep_a .* keep_b .* (here - level) + take_a .* keep_b .* (left - level) ...
          + keep_a .* take_b .* (up - level) + take_a .* take_b .* (both - level);
end

% The periods that give copies unlike one another, for the modules
% themselves (a handle NAME); SPAN is the period in the noise's own units.
function check_period_of_module(name, span)
shortest = struct('gradnoise', 8, 'simplex', 8, 'cellnoise', 12);
if ~isfield(shortest, name)
  return;
end
if any(span < shortest.(name))
  refuse('period', sprintf(['PERIOD must be %d units or more for @%s (times FREQUENCY): ' ...
                            'shorter, its copies resemble one another'], shortest.(name), name));
end
if strcmp(name, 'gradnoise') && any(mod(span, 256) == 0)
  refuse('period', ['PERIOD must not be a multiple of 256 units for @gradnoise (times ' ...
                    'FREQUENCY): it repeats over 256, its copies are the same; sample ' ...
                    'gradnoise on X = (0:N-1) * 256 / N instead']);
end
end

% The 'Frequency' of the options (the last one given), else 1.
function frequency = option_frequency(options)
frequency = 1;
for p = 1:2:numel(options) - 1
  if strcmpi(options{p}, 'Frequency')
    frequency = double(options{p + 1});
  end
end
end

function refuse(argument, message)
error(['noise:tile:' argument], 'noise_tile: %s', message);
end

% The weights of a sample's own value and of its copy one period back:
% squares that add up to 1, and a zero slope at both edges of the tile.
function [keep, take] = weights(position)
  s = position .^ 3 .* (position .* (6 * position - 15) + 10);
  keep = cos(pi / 2 * s);
  take = sin(pi / 2 * s);
end

% Tests, run by Octave's "test noise_tile"; MATLAB reads them as comments.
%
% Seamless: the first column is where the last one leads, to within the
% curvature of the samples, and so is the first row; the stand-in noise, a
% smooth function that does not repeat, misses by far on its own. A plain
% function stands in, so this holds whether or not the modules are built.
%!test
%! smooth = @(x, y, z) sin (1.3 * x + 0.4) .* cos (0.7 * y - 0.2) + 0.1 * z;
%! T = noise_tile (smooth, [200 256], [6 9]);
%! assert (size (T), [200 256]);
%! miss = @(first, last, before) max (abs (first - (2 * last - before)));
%! assert (miss (T(:, 1), T(:, end), T(:, end - 1)) < 0.01);
%! assert (miss (T(1, :), T(end, :), T(end - 1, :)) < 0.01);
%! [X, Y] = meshgrid ((0:255) * 9 / 256, (0:199) * 6 / 200);
%! raw = smooth (X, Y, 0.5 + 0 * X);
%! assert (miss (raw(:, 1), raw(:, end), raw(:, end - 1)) > 0.5);
%
% Where the copies play no part, at the first sample, the tile is the noise
% there, and a constant noise stays that constant.
%!test
%! smooth = @(x, y, z) sin (1.3 * x + 0.4) .* cos (0.7 * y - 0.2) + 0.1 * z;
%! T = noise_tile (smooth, 16, 6, [2 3 0.25]);
%! assert (T(1, 1), smooth (2, 3, 0.25), 1e-15);
%! assert (noise_tile (@(x, y, z) 0 * x + 0.75, 8, 6), 0.75 * ones (8), 1e-15);
%
% The spread is kept everywhere in the tile: with a stand-in noise whose
% samples have nothing to do with one another (a hash of the coordinates),
% the middle 16 x 16 samples of the tiles spread as the corner ones do.
%!test
%! hash = @(x, y, z) mod (sin (12.9898 * x + 78.233 * y + 37.719 * z) * 43758.5453, 1);
%! middle = [];
%! corner = [];
%! for t = 1:20
%!   T = noise_tile (hash, 64, 8, [8.5 * t, 3.25 * t, 0.5]);
%!   middle = [middle; reshape(T(25:40, 25:40), [], 1)];
%!   corner = [corner; reshape(T([1:8 57:64], [1:8 57:64]), [], 1)];
%! end
%! assert (abs (std (middle) / std (corner) - 1) < 0.05);
%! assert (abs (mean (middle) - mean (corner)) < 0.02);
%
% Even contrast with each module: over many tiles, the spread at the middle
% of the tiles is within 10 % of that at their corners, and across the wrap
% the tiles step as they do between their two middle columns.
%!test
%! if exist ("gradnoise") == 3
%!   noises = {@gradnoise, @simplex, @(x, y, z) cellnoise(1, x, y, z)};
%!   for k = 1:numel (noises)
%!     middle = zeros (4, 600);
%!     corner = zeros (4, 600);
%!     inside = 0;
%!     across = 0;
%!     for t = 1:600
%!       T = noise_tile (noises{k}, 32, 16, [13.37 * t, 7.91 * t, 0.5]);
%!       middle(:, t) = reshape (T(16:17, 16:17), [], 1);
%!       corner(:, t) = [T(1, 1); T(1, end); T(end, 1); T(end, end)];
%!       inside = inside + mean (abs (T(:, 16) - T(:, 17)));
%!       across = across + mean (abs (T(:, 1) - T(:, end)));
%!     end
%!     ratio = std (middle(:)) / std (corner(:));
%!     assert (abs (ratio - 1) < 0.1);
%!     assert (abs (across / inside - 1) < 0.1);
%!   end
%! end
%
% @cellnoise directly, with the options of NOISE_FRACTAL_SUM: the tile of
% a handle that gives the same field.
%!test
%! if exist ("cellnoise") == 3
%!   bits = @(v) typecast (v(:), "uint32");
%!   f1 = @(x, y, z) cellnoise (1, x, y, z);
%!   assert (bits (noise_tile (@cellnoise, 32, 12)), bits (noise_tile (f1, 32, 12)));
%!   gap = @(x, y, z) cellnoise (2, x, y, z)(:, :, 2) - cellnoise (2, x, y, z)(:, :, 1);
%!   T = noise_tile (@cellnoise, [16 24], [12 18], [3 4 0.25], "Output", "difference");
%!   assert (bits (T), bits (noise_tile (gap, [16 24], [12 18], [3 4 0.25])));
%!   ridged = @(x, y, z) noise_fractal_sum (@simplex, 1, 2, 0.5, x, y, z, ...
%!                                          "Kind", "ridged", "Seed", 2);
%!   assert (bits (noise_tile (@simplex, 16, 9, "Kind", "ridged", "Seed", 2)), ...
%!           bits (noise_tile (ridged, 16, 9)));
%!   T = noise_tile (@gradnoise, 16, 3, "Frequency", 4);
%!   assert (T, noise_tile (@(x, y, z) gradnoise (4 * x, 4 * y, 4 * z), 16, 3), 1e-15);
%! end
%
% Bad calls: each refused with its message and identifier before the noise
% is called (the stand-in noise fails if it is; the refusals of the
% options come from the check at the first sample).
%!test
%! never = @(varargin) error ("test:called", "the noise was called");
%! bad = {
%!   {@gradnoise, 8}, "arguments", "NOISE, PIXELS and PERIOD are needed"
%!   {"gradnoise", 8, 8}, "noise", "NOISE must be a function handle"
%!   {never, 2.5, 8}, "pixels", "PIXELS must be a whole number of 1 or more"
%!   {never, 0, 8}, "pixels", "PIXELS must be a whole number"
%!   {never, [8 8 8], 8}, "pixels", "PIXELS must be a whole number"
%!   {never, Inf, 8}, "pixels", "PIXELS must be a whole number"
%!   {never, "8", 8}, "pixels", "PIXELS must be a whole number"
%!   {never, 8, 0}, "period", "PERIOD must be a positive finite number"
%!   {never, 8, Inf}, "period", "PERIOD must be a positive"
%!   {never, 8, [8 8 8]}, "period", "PERIOD must be a positive"
%!   {never, 8, 8, [0 0]}, "origin", "ORIGIN must be [x y z]"
%!   {never, 8, 8, [0 NaN 0]}, "origin", "ORIGIN must be [x y z]"
%!   {never, 8, 8, {0, 0, 0}}, "origin", "ORIGIN must be [x y z]"
%!   {@gradnoise, 8, 2}, "period", "PERIOD must be 8 units or more for @gradnoise"
%!   {@simplex, 8, [8 7]}, "period", "PERIOD must be 8 units or more for @simplex"
%!   {@cellnoise, 8, 8}, "period", "PERIOD must be 12 units or more for @cellnoise"
%!   {@gradnoise, 8, 4, "Frequency", 1.5}, "period", "PERIOD must be 8 units or more"
%!   {@gradnoise, 8, 256}, "period", "PERIOD must not be a multiple of 256 units"
%!   {@gradnoise, 8, [16 512]}, "period", "PERIOD must not be a multiple of 256 units"
%!   {@gradnoise, 8, 128, "Frequency", 2}, "period", "PERIOD must not be a multiple of 256"
%!   {never, 8, 8, "Colour", 1}, "option", "no such option, 'Colour'"
%!   {never, 8, 8, [0 0 0], "Seed"}, "option", "options come as name/value pairs"
%!   {never, 8, 8, "Seed"}, "option", "name/value pairs after PERIOD, or after ORIGIN"
%!   {never, 8, 8, "Seed", 0.5}, "seed", "SEED must be a whole number"
%!   {never, 8, 8, "Frequency", -1}, "frequency", "FREQUENCY must be a positive"
%!   {never, 8, 8, "Level", 2}, "level", "neither NOISE nor WARP is @cellnoise"
%!   {@cellnoise, 8, 12, "Level", 9}, "level", "LEVEL must be a whole number from 1 to 5"
%!   {@cellnoise, 8, 12, "Output", "id"}, "output", ...
%!     "OUTPUT must be 'distance', 'difference' or 'cell'"
%!   {never, 8, 8, "Kind", "turbulence"}, "kind", "KIND must be 'fbm', 'ridged' or 'billow'"
%! };
%! for b = 1:rows (bad)
%!   [call, id, message] = bad{b, :};
%!   try
%!     noise_tile (call{:});
%!     error ("test:passed", "bad call %d was not refused", b);
%!   catch err
%!     assert (strcmp (err.identifier, ["noise:tile:" id]), "bad call %d: %s", b, err.identifier);
%!     assert (strcmp (err.message, ["noise_tile: " err.message(13:end)]), "bad call %d", b);
%!     assert (! isempty (strfind (err.message, message)), "bad call %d: %s", b, err.message);
%!   end
%! end
%
% An error of the noise itself comes through as it is.
%!error <the noise was called>
%! noise_tile (@(varargin) error ("test:called", "the noise was called"), 8, 8);
%
% Demos, run by Octave's "demo noise_tile": each draws a picture.
%!demo
%! ## A simplex tile, 8 units across, shown 2 x 2: no seam
%! T = noise_tile (@simplex, 128, 8);
%! imagesc (repmat (T, 2, 2));
%! axis image off;  colormap (gray (256));
%! title ("repmat (noise\\_tile (@simplex, 128, 8), 2, 2)");
%!demo
%! ## Cell borders F2 - F1 that tile, 12 units across, shown 2 x 2
%! T = noise_tile (@cellnoise, 128, 12, "Output", "difference");
%! imagesc (repmat (T, 2, 2));
%! axis image off;  colormap (gray (256));
%! title ("noise\\_tile (@cellnoise, 128, 12, 'Output', 'difference')");
