function tile_contrast(tiles, pixels, period)
%TILE_CONTRAST  The spread of NOISE_TILE's tiles at their middle and corners.
%   TILE_CONTRAST(TILES, PIXELS, PERIOD) makes TILES tiles (default 2000) of
%   PIXELS x PIXELS samples (default 64) covering PERIOD units (default 8)
%   of each noise, each from another origin, and prints the standard
%   deviation of the 2 x 2 samples at the middle of every tile and of its 4
%   corner samples, and the mean step across the wrap (last column to the
%   first) against the mean step between the two middle columns. Beside
%   NOISE_TILE it measures the blend with weights a and 1 - a, divided by
%   nothing, for comparison.
if nargin < 1, tiles = 2000; end
if nargin < 2, pixels = 64; end
if nargin < 3, period = 8; end
noises = {'gradnoise', @gradnoise; 'simplex', @simplex; ...
          'cellnoise F1', @(x, y, z) cellnoise(1, x, y, z)};
methods = {'noise_tile', @noise_tile; 'linear blend', @linear_tile};
h = pixels / 2;
fprintf('%d tiles of %d x %d samples, %g units across\n', tiles, pixels, pixels, period);
fprintf('%-13s %-13s %8s %8s %7s %12s\n', 'noise', 'blend', 'middle', 'corners', 'ratio', 'wrap step');
for n = 1:size(noises, 1)
  for m = 1:size(methods, 1)
    middle = zeros(4, tiles);
    corner = zeros(4, tiles);
    inside = 0;
    across = 0;
    for t = 1:tiles
      T = methods{m, 2}(noises{n, 2}, pixels, period, [13.37 * t, 7.91 * t, 0.5]);
      middle(:, t) = reshape(T(h:h + 1, h:h + 1), [], 1);
      corner(:, t) = [T(1, 1); T(1, end); T(end, 1); T(end, end)];
      inside = inside + mean(abs(T(:, h) - T(:, h + 1)));
      across = across + mean(abs(T(:, 1) - T(:, end)));
    end
    fprintf('%-13s %-13s %8.4f %8.4f %7.3f %12.3f\n', noises{n, 1}, methods{m, 1}, ...
            std(middle(:)), std(corner(:)), std(middle(:)) / std(corner(:)), across / inside);
  end
end
end

% The blend of the tiling recipe with weights a and 1 - a.
function T = linear_tile(noise, pixels, period, origin)
  [a, b] = meshgrid((0:pixels - 1) / pixels);
  X = origin(1) + a * period;
  Y = origin(2) + b * period;
  Z = origin(3) + 0 * X;
  T = (1 - a) .* (1 - b) .* noise(X, Y, Z) + a .* (1 - b) .* noise(X - period, Y, Z) ...
    + (1 - a) .* b .* noise(X, Y - period, Z) + a .* b .* noise(X - period, Y - period, Z);
end
