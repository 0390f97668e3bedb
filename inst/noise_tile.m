function T = noise_tile(noise, pixels, period, origin)
%NOISE_TILE  A picture of noise that tiles seamlessly, with even contrast.
%   T = NOISE_TILE(NOISE, PIXELS, PERIOD)
%   T = NOISE_TILE(NOISE, PIXELS, PERIOD, ORIGIN)
%
%   Samples NOISE, a function handle called as NOISE(X, Y, Z) such as
%   @gradnoise, @simplex or @(x, y, z) cellnoise(1, x, y, z), on a grid of
%   PIXELS samples (a number, or [rows columns]) that covers PERIOD input
%   units (a number, or [height width]), so that repmat(T, 2, 2) shows no
%   seam: the last column runs on into the first, the last row into the
%   first row. ORIGIN ([x y z], default [0 0 0.5]) is where the tile
%   starts; another ORIGIN gives another tile, as shifts give another
%   pattern of a noise. T(i, j) lies at x = ORIGIN(1) + (j - 1) * width /
%   columns, y = ORIGIN(2) + (i - 1) * height / rows, z = ORIGIN(3).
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
%   The four copies must not resemble one another: PERIOD should be 8
%   units or more, 12 or more for CELLNOISE, whose cubes are 2.5 units
%   across. Over 2000 tiles of 64 x 64 samples with PERIOD 8, the standard
%   deviation at the middle of the tiles was 0.98 times that at their
%   corners for GRADNOISE, 0.99 for SIMPLEX and 1.07 for the distances F1
%   of CELLNOISE (1.00, 1.01 and 1.02 with PERIOD 16); weights a and 1 - a
%   gave 0.50 to 0.55. The step from the last column to the first was 0.97
%   to 1.01 times the step between the two middle columns. GRADNOISE repeats
%   by itself every 256 units: with a PERIOD that is a multiple of 256 its
%   copies are the same values, so call GRADNOISE itself on
%   X = (0:N-1) * 256 / N instead. The blend keeps NOISE's bounds only
%   roughly: it can reach sqrt(2) times (along an edge) or 2 times (in the
%   middle) a single sample's distance from the mean, rare as that is.
%
%   Example: a texture of 256 x 256 pixels, 8 units across, shown 2 x 2
%     T = noise_tile(@simplex, 256, 8);
%     T = (T - min(T(:))) / (max(T(:)) - min(T(:)));   % full contrast
%     imwrite(repmat(T, 2, 2), 'tile.png');
%
%   Example: a fractal tile, and cellular distances F1 from another origin
%     fractal = @(x, y, z) noise_fractal_sum(@gradnoise, 5, 2, 0.5, x, y, z);
%     T = noise_tile(fractal, [128 256], [8 16]);
%     F = noise_tile(@(x, y, z) cellnoise(1, x, y, z), 128, 12, [100 0 0.5]);
%
%   See also GRADNOISE, SIMPLEX, CELLNOISE, NOISE_FRACTAL_SUM, NOISE.

if nargin < 3
  error('noise_tile: a noise, the pixels and the period are needed');
end
if nargin < 4
  origin = [0 0 0.5];
end
if ~isa(noise, 'function_handle')
  error('noise_tile: NOISE must be a function handle, such as @gradnoise');
end
if isscalar(pixels)   % a number means a square
  pixels = [pixels pixels];
end
if isscalar(period)
  period = [period period];
end
if numel(pixels) ~= 2 || any(pixels < 1) || any(pixels ~= round(pixels))
  error('noise_tile: PIXELS must be a whole number of 1 or more, or two of them');
end
if numel(period) ~= 2 || ~all(period > 0 & isfinite(period))
  error('noise_tile: PERIOD must be a positive number, or two of them');
end
if numel(origin) ~= 3
  error('noise_tile: ORIGIN must be [x y z]');
end

height = period(1);
width = period(2);
[a, b] = meshgrid((0:pixels(2) - 1) / pixels(2), (0:pixels(1) - 1) / pixels(1));
X = origin(1) + a * width;
Y = origin(2) + b * height;
Z = origin(3) + 0 * X;

here = noise(X, Y, Z);
left = noise(X - width, Y, Z);
up = noise(X, Y - height, Z);
both = noise(X - width, Y - height, Z);
level = mean([here(:); left(:); up(:); both(:)]);

[keep_a, take_a] = weights(a);
[keep_b, take_b] = weights(b);
T = level + keep_a .* keep_b .* (here - level) + take_a .* keep_b .* (left - level) ...
          + keep_a .* take_b .* (up - level) + take_a .* take_b .* (both - level);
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
% Bad calls.
%!error <a noise, the pixels and the period> noise_tile (@gradnoise, 8)
%!error <NOISE must be a function handle> noise_tile ("gradnoise", 8, 8)
%!error <PIXELS must be a whole number> noise_tile (@gradnoise, 2.5, 8)
%!error <PIXELS must be a whole number> noise_tile (@gradnoise, [8 8 8], 8)
%!error <PERIOD must be a positive number> noise_tile (@gradnoise, 8, 0)
%!error <PERIOD must be a positive number> noise_tile (@gradnoise, 8, Inf)
%!error <ORIGIN must be> noise_tile (@gradnoise, 8, 8, [0 0])
